#pragma once
// Drives the component lifecycle: wakes and enables components as their objects become
// active, keeps the per-frame lists in execution order, runs Start before the first Update,
// and tears components down on disable and destroy. Changing the object tree from inside a
// pass is safe: additions join the lists after the pass, removals are skipped.
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace Engine {

class Component;
class GameObject;

class BehaviourRunner {
public:
    /// The object just became active in a loaded scene: wake and enable its components and
    /// those of its active children.
    void Activate(GameObject& object);
    /// Two halves of Activate, for waking several trees that must all count as active first
    /// (the roots of a scene being loaded).
    void MarkActive(GameObject& object);
    void Wake(GameObject& object);
    /// The object stops being active in the hierarchy: disable its enabled components and
    /// those of its children.
    void Deactivate(GameObject& object);
    /// A component was added to an object that is active in a loaded scene.
    void ComponentAdded(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    /// Disables (when needed) and calls OnDestroy for a woken component.
    void DestroyComponent(Component& component);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    size_t UpdateCount() const { return updates.entries.size(); }

private:
    struct Entry {
        Component* component;
        int order;
        uint64_t sequence;
    };
    struct OrderedList {
        std::vector<Entry> entries;
        std::vector<Entry> pendingAdds;
        bool iterating = false;
        bool hasHoles = false;
        void Add(const Entry& entry);
        void Remove(const Entry& entry);
        void Flush();
    };
    template <typename Hook>
    void RunList(OrderedList& list, Hook hook);

    OrderedList updates;
    OrderedList lateUpdates;
    std::vector<Ref<Component>> pendingStarts;
    uint64_t nextSequence = 1;
};

}  // namespace Engine
