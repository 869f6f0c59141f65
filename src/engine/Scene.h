#pragma once
// A loaded scene: a named set of root objects. Scenes are loaded additively; one is active
// (new objects are created in it).
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Object.h"

namespace Engine {

class GameObject;

class Scene final : public Object {
public:
    explicit Scene(std::string name);
    ~Scene() override;

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    /// Creates an empty, active root object in this scene.
    GameObject* CreateGameObject(std::string name);
    /// Moves a root object (or a template copy that belongs to no scene) into this scene, as
    /// the last root. The object wakes if it is active.
    GameObject* AddRoot(std::unique_ptr<GameObject> object);
    /// Adds several roots at once: all count as active before the first of them wakes.
    void AddRoots(std::vector<std::unique_ptr<GameObject>> objects);
    bool IsLoaded() const { return loaded; }
    /// Assets the scene file refers to, kept loaded while the scene is.
    std::vector<std::shared_ptr<Asset>>& Dependencies() { return dependencies; }

    template <typename F>
    void ForEachObject(F&& f, bool includeInactive);

private:
    /// Makes the object a root of this scene without waking it.
    GameObject* Attach(std::unique_ptr<GameObject> object);

    friend class SceneManager;
    friend class GameObject;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::shared_ptr<Asset>> dependencies;
    bool loaded = true;
};

}  // namespace Engine

#include "engine/GameObject.h"

namespace Engine {
template <typename F>
void Scene::ForEachObject(F&& f, bool includeInactive) {
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->ForEachInHierarchy(f, includeInactive);
}
}  // namespace Engine
