#pragma once
// Searches of the loaded scenes, in scene order and hierarchy order.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Engine {

/// The first component of type T on an object active in a loaded scene (or on any object of
/// the loaded scenes with includeInactive).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    if (!Runtime::HasCurrent()) return nullptr;
    SceneManager& scenes = Runtime::Current().Scenes();
    for (size_t s = 0; s < scenes.SceneCount(); ++s) {
        for (auto& root : scenes.GetSceneAt(s)->Roots())
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    if (!Runtime::HasCurrent()) return found;
    SceneManager& scenes = Runtime::Current().Scenes();
    for (size_t s = 0; s < scenes.SceneCount(); ++s)
        for (auto& root : scenes.GetSceneAt(s)->Roots()) root->GetComponentsInChildren<T>(found, includeInactive);
    return found;
}

}  // namespace Engine
