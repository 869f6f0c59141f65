/*
 * Answers what the groups at and above an object mean for it, by walking up the parents and
 * combining what each enabled group says.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace Engine {
namespace {

// Calls visit(group) for each enabled group from the object upwards until one ignores its
// parents or visit returns false.
template <typename F>
void ForEachGroupAbove(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        std::vector<CanvasGroup*> groups;
        o->GetComponents(groups);
        bool stop = false;
        for (const CanvasGroup* group : groups) {
            // A disabled group is skipped whole, so its IgnoreParentGroups does not end the walk
            // either.
            if (!group->IsEnabled()) continue;
            if (!visit(*group)) return;
            // Only noted here, so the remaining groups on the same object still count before the
            // walk ends.
            stop = stop || group->IgnoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("Alpha", Alpha);
    v("Interactable", Interactable);
    v("BlocksRaycasts", BlocksRaycasts);
    v("IgnoreParentGroups", IgnoreParentGroups);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= Mathf::Clamp01(g.Alpha);
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool result = true;
    // The lambda assigns and returns the flag, so the first false one ends the walk and is the
    // result.
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { return result = g.Interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool result = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { return result = g.BlocksRaycasts; });
    return result;
}

}  // namespace Engine
