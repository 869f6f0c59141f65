/*
 * Hands the chosen enemy look to the shared EnemyReskins object, if there is one, and requests a
 * reload on closing.
 */
#include "ui/shop/EnemyShopItem.h"

#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI::Shop {

void EnemyShopItem::Visit(Engine::FieldVisitor& v) {
    ShopItem::Visit(v);
    v("SkinOverride", SkinOverride);
}

void EnemyShopItem::Select() {
    if (Gameplay::EnemyReskins::IsExist()) Gameplay::EnemyReskins::Instance()->SkinOverride = SkinOverride;
    UIShop::RequestReloadOnHide();
}

}  // namespace Classes::Impl::UI::Shop
