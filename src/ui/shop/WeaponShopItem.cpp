/*
 * Ties a shop item to its weapon by searching the world's weapon templates for the one that names
 * it. Selecting equips that weapon when a map and a player exist, then refreshes the shop's
 * current preview.
 */
#include "ui/shop/WeaponShopItem.h"

#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "ui/shop/UIShop.h"
#include "ui/shop/WeaponShopPreview.h"

namespace Classes::Impl::UI::Shop {

Gameplay::Weapon* WeaponShopItem::WeaponTemplate() const {
    if (!Gameplay::World::IsExist()) return nullptr;
    for (const auto& weapon : Gameplay::World::Instance()->WeaponTemplates)
        if (weapon && weapon->ShopItem.get() == this) return weapon.Get();
    return nullptr;
}

void WeaponShopItem::Select() {
    Gameplay::Weapon* weapon = WeaponTemplate();
    if (weapon && Gameplay::Maps::Map::Loaded() && Gameplay::Player::IsExist())
        Gameplay::Player::Instance()->SetWeapon(weapon, true);
    // Runs even when nothing was equipped; the skin comes from the stored weapon type, not from
    // this item.
    if (UIShop::IsExist())
        if (Engine::GameObject* preview = UIShop::Instance()->CurrentPreview())
            if (auto* skinner = preview->GetComponent<WeaponShopPreview>()) skinner->ApplySkin();
}

}  // namespace Classes::Impl::UI::Shop
