/*
 * Owns a scene's root objects and ties new ones to the scene. CreateGameObject goes through
 * AddRoot, and both AddRoot and AddRoots use Attach to set the links. A single object then
 * refreshes its active state at once, while a batch is marked and woken in two passes.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace Engine {

Scene::Scene(std::string name_) : Object(std::move(name_)) {}

Scene::~Scene() {
    loaded = false;
    while (!roots.empty()) roots.pop_back();
}

GameObject* Scene::CreateGameObject(std::string objectName) {
    return AddRoot(std::make_unique<GameObject>(std::move(objectName)));
}

GameObject* Scene::Attach(std::unique_ptr<GameObject> object) {
    GameObject* o = object.get();
    o->parent = nullptr;
    o->rootList = &roots;
    roots.push_back(std::move(object));
    o->SetSceneRecursive(this);
    o->transform().MarkDirty();
    return o;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* o = Attach(std::move(object));
    o->RefreshActiveInHierarchy();
    return o;
}

void Scene::AddRoots(std::vector<std::unique_ptr<GameObject>> objects) {
    std::vector<GameObject*> added;
    for (auto& object : objects) added.push_back(Attach(std::move(object)));
    // With no current runtime the objects stay attached but are neither marked nor woken.
    if (!Runtime::HasCurrent()) return;
    auto& runner = Runtime::Current().Behaviours();
    for (GameObject* o : added)
        if (o->activeSelf_ && !o->destroyPending) runner.MarkActive(*o);
    for (GameObject* o : added)
        if (o->activeInHierarchy_) runner.Wake(*o);
}

}  // namespace Engine
