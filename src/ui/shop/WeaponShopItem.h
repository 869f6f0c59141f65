#pragma once
// A weapon in the shop. The link to the weapon is on the weapon side: each weapon template
// names its item. Weapons are never bought; they unlock by level.
#include "ui/shop/ShopItem.h"

namespace Classes::Impl::Gameplay {
class Weapon;
}

namespace Classes::Impl::UI::Shop {

class WeaponShopItem final : public ShopItem {
    RAILSHOT_TYPE(WeaponShopItem, "Classes.Impl.UI.Shop.WeaponShopItem")

public:
    /// The first weapon template that names this item, or null.
    Gameplay::Weapon* WeaponTemplate() const;
    /// Equips the weapon in a loaded level, with its show animation.
    void Select() override;
};

}  // namespace Classes::Impl::UI::Shop
