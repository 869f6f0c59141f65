#include "engine/Scene.h"

#include "engine/GameObject.h"

namespace Engine {

Scene::Scene(std::string name_) : Object(std::move(name_)) {}

Scene::~Scene() {
    loaded = false;
    while (!roots.empty()) roots.pop_back();
}

GameObject* Scene::CreateGameObject(std::string objectName) {
    return AddRoot(std::make_unique<GameObject>(std::move(objectName)));
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* o = object.get();
    o->parent = nullptr;
    o->rootList = &roots;
    roots.push_back(std::move(object));
    o->SetSceneRecursive(this);
    o->transform().MarkDirty();
    o->RefreshActiveInHierarchy();
    return o;
}

}  // namespace Engine
