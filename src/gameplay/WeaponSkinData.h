#pragma once
// One weapon skin: either a material put on the weapon's own meshes, or a behaviour that hides
// parts of the model and mounts a replacement model on one of its parts (WeaponSkinner).
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Prefab.h"
#include "engine/render/Material.h"
#include "gameplay/WeaponReskinBehaviour.h"

namespace Classes::Impl::Gameplay {

class WeaponSkinData final : public Engine::Asset {
    RAILSHOT_TYPE(WeaponSkinData, "Classes.Impl.Gameplay.WeaponSkinData")

public:
    /// Counts as unlocked without a stored flag.
    bool IsDefault = false;
    /// Put on the weapon's meshes by a plain skin; none gives them back their own materials.
    std::shared_ptr<Engine::Material> Material;
    /// A template whose root carries the light used for the weapon while this skin is worn;
    /// none uses the world's default weapon light.
    std::shared_ptr<Engine::Prefab> CustomLightTemplate;
    /// Replacement model of a CustomModel skin, mounted under the part ReskinParentBone.
    std::shared_ptr<Engine::Prefab> ReskinTemplate;
    std::string ReskinParentBone;
    WeaponReskinBehaviour ReskinBehaviour = WeaponReskinBehaviour::Default;

    /// The asset's name: the last part of its resource path ("Skins/Weapons/ShotgunGold" is
    /// "ShotgunGold"); the stored unlock flag is kept under it.
    std::string Name() const;

    void Visit(Engine::FieldVisitor& v) override {
        v("IsDefault", IsDefault);
        v("Material", Material);
        v("CustomLightTemplate", CustomLightTemplate);
        v("ReskinTemplate", ReskinTemplate);
        v("ReskinParentBone", ReskinParentBone);
        v("ReskinBehaviour", ReskinBehaviour);
    }
};

}  // namespace Classes::Impl::Gameplay
