#pragma once
// A look that every enemy takes while the item is selected.
#include "gameplay/EnemyReskins.h"
#include "ui/shop/ShopItem.h"

namespace Classes::Impl::UI::Shop {

class EnemyShopItem final : public ShopItem {
    RAILSHOT_TYPE(EnemyShopItem, "Classes.Impl.UI.Shop.EnemyShopItem")

public:
    using EnemySkinOverride = Gameplay::EnemyReskins::EnemySkinOverride;
    EnemySkinOverride SkinOverride = EnemySkinOverride::Default;

    void Visit(Engine::FieldVisitor& v) override;
    /// Every enemy takes this look; the level restarts when the shop closes, so the enemies
    /// are set up in it.
    void Select() override;
};

}  // namespace Classes::Impl::UI::Shop
