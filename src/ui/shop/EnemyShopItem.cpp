#include "ui/shop/EnemyShopItem.h"

#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI::Shop {

void EnemyShopItem::Visit(Engine::FieldVisitor& v) { ShopItem::Visit(v); }

void EnemyShopItem::Select() { UIShop::RequestReloadOnHide(); }

}  // namespace Classes::Impl::UI::Shop
