/*
 * Switches one weapon model from skin to skin. ApplySkin records the original materials once, lets
 * the previous skin's reskinner undo its model changes, and then either sets materials on
 * SkinTargets or hands the model to a reskinner. Reskinners are picked by behaviour from a list
 * rebuilt on every ApplySkin; the one for CustomModel is built from the skin's own template and
 * held separately. Shots are forwarded to the applied skin's reskinner in that list.
 */
#include "gameplay/WeaponSkinner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/WGenericReskinnerBase.h"
#include "gameplay/WShotgunReskinners.h"
#include "gameplay/WeaponSkinData.h"

namespace Classes::Impl::Gameplay {
namespace {
constexpr const char* PistolBone = "Hp_Gun_03_Body";
// The VoxelRifle entry passes this name too. FindPart searches below one root, so equal names on
// different weapon models do not meet.
constexpr const char* PistolClone = "PistolReskinInstance";

std::unique_ptr<WeaponCustomReskinner> Pistol(WeaponReskinBehaviour behaviour, const char* path) {
    return std::make_unique<WGenericReskinnerBase>(behaviour, path, PistolBone, PistolClone, PistolMeshes());
}
}  // namespace

void WeaponSkinner::Visit(Engine::FieldVisitor& v) { v("SkinTargets", SkinTargets); }

// A new behaviour other than CustomModel needs an entry here, or ApplySkin ends in its error line.
void WeaponSkinner::CreateReskinners() {
    using B = WeaponReskinBehaviour;
    reskinners.clear();
    reskinners.push_back(std::make_unique<WVoxelShotgunReskinner>());
    reskinners.push_back(std::make_unique<WTripleShotgunReskinner>());
    reskinners.push_back(Pistol(B::NesGun, "Skins/Custom/nes_gun/NesGun"));
    reskinners.push_back(Pistol(B::Blaster, "Skins/Custom/blaster/Blaster1"));
    reskinners.push_back(Pistol(B::JinxPisol, "Skins/Custom/jinx_pistole/JinxPistol"));
    reskinners.push_back(std::make_unique<WVoxelCrossbowReskinner>(*this));
    reskinners.push_back(Pistol(B::NailGun, "Skins/Custom/nail_gun/NailGun"));
    reskinners.push_back(Pistol(B::VoxelPistol, "Skins/Custom/voxel_pistol/VoxelPistol"));
    reskinners.push_back(std::make_unique<WGenericReskinnerBase>(
        B::VoxelRifle, "Skins/Custom/voxel_rifle/VoxelRifle", "P_Rifle_04_Body", PistolClone,
        PartMeshes({"Rifle_Body_Mesh", "Rifle_Detail_01_Mesh", "Rifle_Detail_02_Mesh", "Rifle_Magazine_Mesh",
                    "Sight_05_Mesh", "Sight_Emessesive_05_Mesh", "Sight_Glasses_05_Mesh"})));
}

WeaponCustomReskinner* WeaponSkinner::GetReskinner(WeaponReskinBehaviour behaviour) const {
    for (const auto& reskinner : reskinners)
        if (reskinner->ReskinBehaviour() == behaviour) return reskinner.get();
    return nullptr;
}

std::unique_ptr<WeaponCustomReskinner> WeaponSkinner::ReskinnerFor(const WeaponSkinData& skin) {
    if (skin.ReskinBehaviour != WeaponReskinBehaviour::CustomModel) return nullptr;
    return std::make_unique<WCustomModelReskinner>(*this, skin.ReskinTemplate);
}

void WeaponSkinner::ApplySkin(const std::shared_ptr<WeaponSkinData>& skin) {
    // This must run before any material is changed, and only once: a second pass would record a
    // skin's material as the weapon's own.
    if (!ownMaterialsTaken) {
        // Empty targets get a null entry so that both lists share their indices. PutMaterial
        // relies on this, so SkinTargets must keep its length and order from here on.
        for (const auto& target : SkinTargets) ownMaterials.push_back(target ? target->SharedMaterial : nullptr);
        ownMaterialsTaken = true;
    }
    const std::shared_ptr<WeaponSkinData> previous = appliedSkin;
    // Taken out of the field so that it lives until its revert below is done, while the field is
    // left null for a plain skin or none.
    std::unique_ptr<WeaponCustomReskinner> previousCustom = std::move(customReskinner);
    // This discards the instances that put the previous skin on. A listed behaviour is therefore
    // reverted by a fresh instance, which can keep nothing in its members between Reskin and
    // RevertReskin; a CustomModel skin is reverted by the instance that applied it.
    CreateReskinners();
    if (previous && previous->ReskinBehaviour != WeaponReskinBehaviour::Default) {
        WeaponCustomReskinner* undo = previous->ReskinBehaviour == WeaponReskinBehaviour::CustomModel
                                          ? previousCustom.get()
                                          : GetReskinner(previous->ReskinBehaviour);
        if (undo) undo->RevertReskin(gameObject(), *previous);
    }
    // Stored before the new skin is put on, so even a skin that finds no reskinner counts as the
    // applied one.
    appliedSkin = skin;
    if (!skin) {
        PutMaterial(nullptr);
        return;
    }
    if (skin->ReskinBehaviour == WeaponReskinBehaviour::Default) {
        PutMaterial(skin->Material);
        return;
    }
    customReskinner = ReskinnerFor(*skin);
    WeaponCustomReskinner* reskinner = customReskinner ? customReskinner.get() : GetReskinner(skin->ReskinBehaviour);
    if (!reskinner) {
        Engine::Log::Error("no reskinner found!");
        return;
    }
    reskinner->Reskin(gameObject(), *skin);
}

// Null stands for each target's own material, so removing a skin and wearing a plain skin without
// a material look the same.
void WeaponSkinner::PutMaterial(const std::shared_ptr<Engine::Material>& material) {
    for (size_t i = 0; i < SkinTargets.size(); ++i)
        if (Engine::MeshRenderer* target = SkinTargets[i].Get())
            target->SharedMaterial = material ? material : ownMaterials[i];
}

void WeaponSkinner::OnWeaponFire(Weapon& weapon) {
    if (!appliedSkin || appliedSkin->ReskinBehaviour == WeaponReskinBehaviour::Default) return;
    if (WeaponCustomReskinner* reskinner = GetReskinner(appliedSkin->ReskinBehaviour)) reskinner->OnWeaponFire(weapon);
}

}  // namespace Classes::Impl::Gameplay
