/*
 * Turns changes in the object tree into lifecycle calls. Activate flags the whole active subtree
 * first, then wakes each object's components before its children; enabling a component files it in
 * the per-frame lists and queues its Start. RunStarts drains that queue and has to run ahead of
 * the update passes, which skip components that have not started. State flags are set before the
 * matching hook is called, so a hook may call back into the runner without running twice.
 */
#include "engine/BehaviourRunner.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Engine {
namespace {
// Sequence numbers are unique, so equal orders run in order of enabling and a binary search can
// find one exact entry.
bool Before(const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}
}  // namespace

void BehaviourRunner::OrderedList::Add(const Entry& entry) {
    if (iterating) {
        pendingAdds.push_back(entry);
        return;
    }
    auto at = std::upper_bound(entries.begin(), entries.end(), entry, [](auto& a, auto& b) { return Before(a, b); });
    entries.insert(at, entry);
}

void BehaviourRunner::OrderedList::Remove(const Entry& entry) {
    auto at = std::lower_bound(entries.begin(), entries.end(), entry, [](auto& a, auto& b) { return Before(a, b); });
    if (at != entries.end() && at->component == entry.component) {
        if (iterating) {
            // Only the pointer is cleared: order and sequence stay, so the list remains sorted and
            // searchable during the pass.
            at->component = nullptr;
            hasHoles = true;
        } else {
            entries.erase(at);
        }
        return;
    }
    // A component enabled and disabled within the same pass never reached the main list, so it is
    // looked for among the waiting additions.
    auto pending = std::find_if(pendingAdds.begin(), pendingAdds.end(),
                                [&](const Entry& e) { return e.component == entry.component; });
    if (pending != pendingAdds.end()) pendingAdds.erase(pending);
}

void BehaviourRunner::OrderedList::Flush() {
    if (hasHoles) {
        std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
        hasHoles = false;
    }
    // The pass is over by now, so Add inserts these at their sorted places instead of queueing
    // them again.
    auto adds = std::move(pendingAdds);
    pendingAdds.clear();
    for (auto& e : adds) Add(e);
}

template <typename Hook>
void BehaviourRunner::RunList(OrderedList& list, Hook hook) {
    list.iterating = true;
    // Entries never move during the pass: additions wait in pendingAdds, removals leave holes.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Component* c = list.entries[i].component;
        if (c) hook(*c);
    }
    list.iterating = false;
    list.Flush();
}

void BehaviourRunner::Activate(GameObject& object) {
    MarkActive(object);
    Wake(object);
}

void BehaviourRunner::MarkActive(GameObject& object) {
    object.activeInHierarchy_ = true;
    for (auto& child : object.children)
        if (child->activeSelf_ && !child->destroyPending) MarkActive(*child);
}

void BehaviourRunner::Wake(GameObject& object) {
    // An Awake or OnEnable may switch objects off again; the flags say what is still on.
    for (size_t i = 0; i < object.components.size() && object.activeInHierarchy_; ++i) {
        Component& c = *object.components[i];
        if (c.destroyed) continue;
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        if (c.enabled && !c.enabledState && object.activeInHierarchy_) EnableComponent(c);
    }
    for (size_t i = 0; i < object.children.size() && object.activeInHierarchy_; ++i) {
        GameObject& child = *object.children[i];
        if (child.activeInHierarchy_) Wake(child);
    }
}

void BehaviourRunner::Deactivate(GameObject& object) {
    // Cleared before the hooks run, which also stops a Wake still looping over this object.
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& c = *object.components[i];
        if (c.enabledState) DisableComponent(c);
    }
    for (size_t i = 0; i < object.children.size(); ++i) {
        GameObject& child = *object.children[i];
        if (child.activeInHierarchy_) Deactivate(child);
    }
}

void BehaviourRunner::ComponentAdded(Component& component) {
    if (!component.awoken) {
        component.awoken = true;
        component.Awake();
    }
    if (component.enabled && !component.enabledState && component.owner->activeInHierarchy_)
        EnableComponent(component);
}

void BehaviourRunner::EnableComponent(Component& c) {
    c.enabledState = true;
    // Each enabling takes a new number, so a re-enabled component goes behind its peers of equal
    // order. It is kept on the component because DisableComponent rebuilds the same key from it.
    c.updateSequence = nextSequence++;
    const TypeInfo& type = c.GetTypeInfo();
    Entry entry{&c, type.executionOrder, c.updateSequence};
    if (type.hasUpdate) updates.Add(entry);
    if (type.hasLateUpdate) lateUpdates.Add(entry);
    if (!c.started) pendingStarts.emplace_back(&c);
    // Called last, so that an OnEnable which disables its own component finds the list entries to
    // remove.
    c.OnEnable();
}

void BehaviourRunner::DisableComponent(Component& c) {
    c.enabledState = false;
    const TypeInfo& type = c.GetTypeInfo();
    Entry entry{&c, type.executionOrder, c.updateSequence};
    if (type.hasUpdate) updates.Remove(entry);
    if (type.hasLateUpdate) lateUpdates.Remove(entry);
    c.OnDisable();
}

void BehaviourRunner::DestroyComponent(Component& c) {
    if (c.destroyed) return;
    // OnDisable therefore comes before OnDestroy, and a component that never woke gets neither.
    if (c.enabledState) DisableComponent(c);
    c.destroyed = true;
    if (c.awoken) c.OnDestroy();
}

void BehaviourRunner::RunStarts() {
    // Components enabled by a Start still start in this frame.
    for (int round = 0; round < 64 && !pendingStarts.empty(); ++round) {
        auto batch = std::move(pendingStarts);
        pendingStarts.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            Component* ca = a.Get();
            Component* cb = b.Get();
            // Dead references sort to the end, which keeps the ordering consistent for the sort.
            if (!ca || !cb) return ca != nullptr && cb == nullptr;
            return ca->GetTypeInfo().executionOrder < cb->GetTypeInfo().executionOrder;
        });
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // Disabling and re-enabling before Start queues a component twice; the started flag
            // drops the second entry. One that is disabled now is dropped too, and queued again
            // when next enabled.
            if (!c || c->started || !c->enabledState) continue;
            c->started = true;
            c->Start();
        }
    }
}

void BehaviourRunner::RunUpdates() {
    RunList(updates, [](Component& c) {
        // A component enabled after RunStarts is listed already but must wait for its Start.
        if (c.started) c.Update();
    });
}

void BehaviourRunner::RunLateUpdates() {
    RunList(lateUpdates, [](Component& c) {
        if (c.started) c.LateUpdate();
    });
}

}  // namespace Engine
