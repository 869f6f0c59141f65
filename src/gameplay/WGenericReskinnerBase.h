#pragma once
// The reskinners that hide a set of the weapon's parts and mount one replacement model under a
// named part: the pistol and rifle models (loaded by path), the voxel crossbow (which also plays
// its own fire animation) and a skin's own model (CustomModel).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/WeaponCustomReskinner.h"

namespace Classes::Impl::Gameplay {

class WeaponSkinner;

class WGenericReskinnerBase : public WeaponCustomReskinner {
public:
    /// The parts a skin hides on the model under the root.
    using HiddenParts = std::function<std::vector<Engine::GameObject*>(Engine::GameObject& root)>;

    WGenericReskinnerBase(WeaponReskinBehaviour behaviour, std::string modelPath, std::string boneName,
                          std::string cloneName, HiddenParts hiddenParts);

    WeaponReskinBehaviour ReskinBehaviour() const override { return behaviour; }
    void Reskin(Engine::GameObject& root, const WeaponSkinData& skin) override;
    void RevertReskin(Engine::GameObject& root, const WeaponSkinData& skin) override;

    const std::string& ModelPath() const { return modelPath; }
    const std::string& BoneName() const { return boneName; }
    const std::string& CloneName() const { return cloneName; }

protected:
    /// The template to mount (null: nothing is mounted and nothing hidden).
    virtual std::shared_ptr<Engine::Prefab> Model(const WeaponSkinData& skin) const;
    virtual const std::string& MountBone(const WeaponSkinData&) const { return boneName; }

private:
    WeaponReskinBehaviour behaviour;
    std::string modelPath;
    std::string boneName;
    std::string cloneName;
    HiddenParts hiddenParts;
};

/// The meshes of the pistol whose names start with "Gun_03".
WGenericReskinnerBase::HiddenParts PistolMeshes();
/// The meshes of the named parts.
WGenericReskinnerBase::HiddenParts PartMeshes(std::vector<std::string> partNames);
/// The meshes of the skinner's SkinTargets.
WGenericReskinnerBase::HiddenParts SkinTargetMeshes(WeaponSkinner& skinner);

class WVoxelCrossbowReskinner final : public WGenericReskinnerBase {
public:
    static constexpr const char* CloneName = "VoxelShotgunInstance";
    static constexpr const char* FireState = "Fire";

    explicit WVoxelCrossbowReskinner(WeaponSkinner& skinner);
    /// Plays the mounted model's fire animation.
    void OnWeaponFire(Weapon& weapon) override;
};

class WCustomModelReskinner final : public WGenericReskinnerBase {
public:
    static constexpr const char* CloneName = "PrefabInstance";

    WCustomModelReskinner(WeaponSkinner& skinner, std::shared_ptr<Engine::Prefab> model);

protected:
    std::shared_ptr<Engine::Prefab> Model(const WeaponSkinData& skin) const override;
    const std::string& MountBone(const WeaponSkinData& skin) const override;

private:
    std::shared_ptr<Engine::Prefab> model;
};

}  // namespace Classes::Impl::Gameplay
