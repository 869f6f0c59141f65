#pragma once
// A template object tree loaded from content: inactive, in no scene, never woken. It is only
// copied (Instantiate). It keeps the resources its fields refer to alive.
#include <memory>
#include <vector>

#include "engine/Asset.h"

namespace Engine {

class GameObject;

class Prefab final : public Asset {
    RAILSHOT_TYPE(Prefab, "Engine.Prefab")

public:
    Prefab();
    explicit Prefab(std::unique_ptr<GameObject> root);
    ~Prefab() override;

    GameObject* Root() const { return root.get(); }
    template <typename T>
    T* GetComponent() const;

private:
    std::unique_ptr<GameObject> root;
};

}  // namespace Engine

#include "engine/GameObject.h"

template <typename T>
T* Engine::Prefab::GetComponent() const {
    return root ? root->GetComponent<T>() : nullptr;
}
