/*
 * Changes a weapon's look by hiding a chosen set of its objects and mounting one model; reverting
 * shows the set again and destroys the clone by name. The set comes from a function that runs at
 * both moments, so it has to pick the same objects each time. Subclasses vary the model, the bone
 * and the reaction to a shot.
 */
#include "gameplay/WGenericReskinnerBase.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"

namespace Classes::Impl::Gameplay {

WGenericReskinnerBase::WGenericReskinnerBase(WeaponReskinBehaviour behaviour, std::string modelPath,
                                             std::string boneName, std::string cloneName, HiddenParts hiddenParts)
    : behaviour(behaviour),
      modelPath(std::move(modelPath)),
      boneName(std::move(boneName)),
      cloneName(std::move(cloneName)),
      hiddenParts(std::move(hiddenParts)) {}

std::shared_ptr<Engine::Prefab> WGenericReskinnerBase::Model(const WeaponSkinData&) const { return LoadModel(modelPath); }

void WGenericReskinnerBase::Reskin(Engine::GameObject& root, const WeaponSkinData& skin) {
    const std::shared_ptr<Engine::Prefab> model = Model(skin);
    // The model and the bone are checked before anything is hidden, so a failed load or a missing
    // part leaves the weapon as it was.
    if (!model || !model->Root()) return;
    Engine::GameObject* bone = FindPart(root, MountBone(skin));
    if (!bone) {
        Engine::Log::Error("WeaponSkinner: {} has no part \"{}\" to mount skin {} on", root.Name(), MountBone(skin),
                           skin.Name());
        return;
    }
    // The set is collected before the clone is mounted, so the clone's own meshes cannot end up
    // among the hidden ones.
    SetActive(hiddenParts(root), false);
    Mount(root, *model->Root(), *bone, cloneName);
}

void WGenericReskinnerBase::RevertReskin(Engine::GameObject& root, const WeaponSkinData&) {
    SetActive(hiddenParts(root), true);
    DestroyPart(root, cloneName);
}

WGenericReskinnerBase::HiddenParts PistolMeshes() {
    return [](Engine::GameObject& root) {
        std::vector<Engine::GameObject*> out = WeaponCustomReskinner::RendererObjects(root);
        std::erase_if(out, [](Engine::GameObject* o) { return !o->Name().starts_with("Gun_03"); });
        return out;
    };
}

WGenericReskinnerBase::HiddenParts PartMeshes(std::vector<std::string> partNames) {
    return [names = std::move(partNames)](Engine::GameObject& root) {
        std::vector<Engine::GameObject*> out;
        for (const std::string& name : names)
            if (Engine::GameObject* part = WeaponCustomReskinner::FindPart(root, name)) {
                const auto meshes = WeaponCustomReskinner::RendererObjects(*part);
                out.insert(out.end(), meshes.begin(), meshes.end());
            }
        return out;
    };
}

WGenericReskinnerBase::HiddenParts SkinTargetMeshes(WeaponSkinner& skinner) {
    // The returned function outlives this call and may outlive the skinner. The Ref lets it notice
    // that and return an empty set.
    Engine::Ref<WeaponSkinner> owner(&skinner);
    return [owner](Engine::GameObject&) {
        std::vector<Engine::GameObject*> out;
        if (const WeaponSkinner* s = owner.Get())
            for (const auto& target : s->SkinTargets)
                if (target) out.push_back(&target->gameObject());
        return out;
    };
}

// ---- voxel crossbow ---------------------------------------------------------------------------

WVoxelCrossbowReskinner::WVoxelCrossbowReskinner(WeaponSkinner& skinner)
    : WGenericReskinnerBase(WeaponReskinBehaviour::VoxelCrossbow, "Skins/Custom/voxel_crossbow/VoxelCrossbow", "P_Body",
                            CloneName, SkinTargetMeshes(skinner)) {}

void WVoxelCrossbowReskinner::OnWeaponFire(Weapon& weapon) {
    // The clone is looked up by name at each shot; while it is not mounted, the shot plays nothing
    // here.
    Engine::GameObject* model = FindPart(weapon.gameObject(), CloneName);
    Engine::Animator* animator = model ? model->GetComponentInChildren<Engine::Animator>(true) : nullptr;
    if (animator) animator->Play(FireState, 0, 0);
}

// ---- a skin's own model -------------------------------------------------------------------------

WCustomModelReskinner::WCustomModelReskinner(WeaponSkinner& skinner, std::shared_ptr<Engine::Prefab> model)
    : WGenericReskinnerBase(WeaponReskinBehaviour::CustomModel, "", "", CloneName, SkinTargetMeshes(skinner)),
      model(std::move(model)) {}

std::shared_ptr<Engine::Prefab> WCustomModelReskinner::Model(const WeaponSkinData& skin) const {
    // The null is still returned, and Reskin then stops before it hides anything.
    if (!model) Engine::Log::Error("WeaponSkinner: skin {} has no model to mount", skin.Name());
    return model;
}

const std::string& WCustomModelReskinner::MountBone(const WeaponSkinData& skin) const { return skin.ReskinParentBone; }

}  // namespace Classes::Impl::Gameplay
