#pragma once
// A look that every enemy takes while the item is selected.
#include "ui/shop/ShopItem.h"

namespace Classes::Impl::UI::Shop {

class EnemyShopItem final : public ShopItem {
    RAILSHOT_TYPE(EnemyShopItem, "Classes.Impl.UI.Shop.EnemyShopItem")

public:
    void Visit(Engine::FieldVisitor& v) override;
    /// The level restarts when the shop closes, so the enemies are set up in the new look.
    void Select() override;
};

}  // namespace Classes::Impl::UI::Shop
