/*
 * Mounts a replacement model on the shotgun's base bone, moves one of its parts to the fore-end
 * bone and hides the gun's own meshes. As that part leaves the clone, reverting has to destroy two
 * objects by name. The subclasses supply just the path, names and pose.
 */
#include "gameplay/WShotgunReskinners.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "gameplay/WeaponSkinData.h"

namespace Classes::Impl::Gameplay {

WShotgunPartReskinner::WShotgunPartReskinner(WeaponReskinBehaviour behaviour, std::string modelPath,
                                             std::string cloneName, std::string movingPart,
                                             std::optional<Placement> placement)
    : behaviour(behaviour),
      modelPath(std::move(modelPath)),
      cloneName(std::move(cloneName)),
      movingPart(std::move(movingPart)),
      placement(placement) {}

void WShotgunPartReskinner::Reskin(Engine::GameObject& root, const WeaponSkinData& skin) {
    const std::shared_ptr<Engine::Prefab> model = LoadModel(modelPath);
    if (!model || !model->Root()) return;
    Engine::GameObject* base = FindPart(root, BaseBone);
    Engine::GameObject* foreEnd = FindPart(root, ForeEndBone);
    // Both bones are required before mounting, so a failure leaves no half-fitted model.
    if (!base || !foreEnd) {
        Engine::Log::Error("WeaponSkinner: {} has no parts \"{}\" and \"{}\" to mount skin {} on", root.Name(),
                           BaseBone, ForeEndBone, skin.Name());
        return;
    }
    Engine::GameObject& clone = Mount(root, *model->Root(), *base, cloneName);
    if (placement) {
        clone.transform().SetLocalScale(placement->localScale);
        clone.transform().SetLocalPosition(placement->localPosition);
        clone.transform().SetLocalEulerAngles(placement->localEulerAngles);
    }
    // The part keeps its world pose when it changes parent, so the placement has to be applied
    // first; moved earlier, the part would stay behind at the old pose.
    if (Engine::GameObject* part = FindPart(clone, movingPart)) part->SetParent(foreEnd, true);
    if (Engine::GameObject* group = FindPart(root, HiddenGroup)) group->SetActive(false);
}

void WShotgunPartReskinner::RevertReskin(Engine::GameObject& root, const WeaponSkinData&) {
    if (Engine::GameObject* group = FindPart(root, HiddenGroup)) group->SetActive(true);
    DestroyPart(root, cloneName);
    // This part now hangs on the fore-end bone, so destroying the clone does not remove it.
    DestroyPart(root, movingPart);
}

WVoxelShotgunReskinner::WVoxelShotgunReskinner()
    : WShotgunPartReskinner(WeaponReskinBehaviour::VoxelShotgun, "Skins/Custom/Voxel_shotgun/VoxelShotgun",
                            "VoxelShotgun(Clone)", "voxgun_part",
                            Placement{{1, 1, 1}, {0, -0.067f, 0.0775f}, {90, 0, 0}}) {}

WTripleShotgunReskinner::WTripleShotgunReskinner()
    : WShotgunPartReskinner(WeaponReskinBehaviour::TripleShotgun, "Skins/Custom/Triple_derringer/TripleShotgun",
                            "TripleShotgun(Clone)", "KBZ", std::nullopt) {}

}  // namespace Classes::Impl::Gameplay
