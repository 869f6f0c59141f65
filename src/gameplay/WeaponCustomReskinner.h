#pragma once
// One way of re-dressing a weapon model with a skin that is more than a material: what it hides,
// what it mounts and where, and how it is undone. The helpers find parts by name, mount models
// and hide or show objects; mounted models are found again by the names they are given, so
// undoing a skin needs nothing remembered from putting it on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/WeaponReskinBehaviour.h"

namespace Engine {
class GameObject;
class Prefab;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Weapon;
class WeaponSkinData;

class WeaponCustomReskinner {
public:
    virtual ~WeaponCustomReskinner() = default;

    virtual WeaponReskinBehaviour ReskinBehaviour() const = 0;
    /// Puts the skin on the model under `root`. The outline effect gathers the meshes below its
    /// object every frame, so a mounted model is outlined without further work.
    virtual void Reskin(Engine::GameObject& root, const WeaponSkinData& skin) = 0;
    virtual void RevertReskin(Engine::GameObject&, const WeaponSkinData&) {}
    virtual void OnWeaponFire(Weapon&) {}

    /// The first object named `name`, breadth first from `root` itself (inactive ones included).
    static Engine::GameObject* FindPart(Engine::GameObject& root, std::string_view name);
    /// The model template at a resource path, or null after one error line naming it.
    static std::shared_ptr<Engine::Prefab> LoadModel(std::string_view path);
    /// Copies `model` under `parent`, named `cloneName`, on the mounted layer of `root`, with
    /// the template's own local scale, position and rotation.
    static Engine::GameObject& Mount(Engine::GameObject& root, const Engine::GameObject& model,
                                     Engine::GameObject& parent, const std::string& cloneName);
    /// The held weapon's mounted models go on the layer "Player" (drawn by the weapon camera);
    /// any other model (previews) keeps its own layer.
    static int MountedLayer(const Engine::GameObject& root);
    static void SetLayerRecursively(Engine::GameObject& object, int layer);
    static void SetActive(const std::vector<Engine::GameObject*>& objects, bool active);
    /// Removes the first part named `name` below `root`: switched off and renamed at once, so
    /// that nothing finds or draws it again, and freed at the end of the frame.
    static void DestroyPart(Engine::GameObject& root, std::string_view name);
    /// The objects of the mesh renderers (plain or skinned) in `object` and below it.
    static std::vector<Engine::GameObject*> RendererObjects(Engine::GameObject& object);
};

}  // namespace Classes::Impl::Gameplay
