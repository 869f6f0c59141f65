#pragma once
// Puts a skin on one weapon model: the weapon the player holds, the shop's preview model and the
// off-screen models of live previews. A plain skin recolours the weapon's own meshes; the others
// hide parts of the model and mount a replacement model (WeaponCustomReskinner). Putting on a
// skin always undoes the previous one first, so mounted models never pile up.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "gameplay/WeaponCustomReskinner.h"
#include "gameplay/WeaponReskinBehaviour.h"

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Weapon;
class WeaponSkinData;

class WeaponSkinner : public Engine::Component {
    RAILSHOT_TYPE(WeaponSkinner, "Classes.Impl.Gameplay.WeaponSkinner")

public:
    using WeaponReskinBehaviour = Gameplay::WeaponReskinBehaviour;
    using WeaponCustomReskinner = Gameplay::WeaponCustomReskinner;

    /// The weapon's own meshes: recoloured by plain skins, hidden by some replacements.
    std::vector<Engine::Ref<Engine::MeshRenderer>> SkinTargets;

    /// Undoes the applied skin and applies `skin` (none: the model's own look).
    void ApplySkin(const std::shared_ptr<WeaponSkinData>& skin);
    /// The weapon fired: a skin with a model of its own may react.
    void OnWeaponFire(Weapon& weapon);

    const std::shared_ptr<WeaponSkinData>& AppliedSkin() const { return appliedSkin; }
    /// The reskinner of a behaviour from the last ApplySkin, or null (Default, CustomModel).
    WeaponCustomReskinner* GetReskinner(WeaponReskinBehaviour behaviour) const;

    void Visit(Engine::FieldVisitor& v) override;

private:
    void CreateReskinners();
    std::unique_ptr<WeaponCustomReskinner> ReskinnerFor(const WeaponSkinData& skin);
    void PutMaterial(const std::shared_ptr<Engine::Material>& material);

    std::shared_ptr<WeaponSkinData> appliedSkin;
    std::vector<std::unique_ptr<WeaponCustomReskinner>> reskinners;
    std::unique_ptr<WeaponCustomReskinner> customReskinner;  // the CustomModel skin applied last
    /// The targets' own materials, taken before the first skin changes them.
    std::vector<std::shared_ptr<Engine::Material>> ownMaterials;
    bool ownMaterialsTaken = false;
};

}  // namespace Classes::Impl::Gameplay
