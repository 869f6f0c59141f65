#pragma once
// Map objects meet through small interfaces (hit receivers): the one on an object or its
// nearest ancestor, or on the object alone.
#include "engine/GameObject.h"

namespace Classes::Impl::Gameplay {

template <typename Interface>
Interface* FindInterfaceOn(const Engine::GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* found = dynamic_cast<Interface*>(component.get())) return found;
    return nullptr;
}

template <typename Interface>
Interface* FindInParents(const Engine::GameObject& start) {
    for (const Engine::GameObject* object = &start; object; object = object->Parent())
        if (Interface* found = FindInterfaceOn<Interface>(*object)) return found;
    return nullptr;
}

}  // namespace Classes::Impl::Gameplay
