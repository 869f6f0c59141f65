/*
 * Dresses a weapon's shop model in the current skin of the stored weapon type, found through the
 * world's templates. Without a world, a template or a current skin, the model keeps what it wears.
 */
#include "ui/shop/WeaponShopPreview.h"

#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/World.h"

namespace Classes::Impl::UI::Shop {

void WeaponShopPreview::Visit(Engine::FieldVisitor& v) {
    WeaponSkinner::Visit(v);
    v("StaticLocalPosition", StaticLocalPosition);
    v("StaticLocalRotation", StaticLocalRotation);
    v("StaticLocalScale", StaticLocalScale);
    v("IsStatic", IsStatic);
}

void WeaponShopPreview::ApplySkin() {
    if (!Gameplay::World::IsExist()) return;
    const Gameplay::Weapon* stored = Gameplay::World::Instance()->GetWeaponTemplate(Gameplay::Weapon::StoredWeaponType());
    if (!stored) return;
    if (auto skin = stored->CurrentSkin()) ApplySkin(skin);
}

}  // namespace Classes::Impl::UI::Shop
