/*
 * Turns a shop item into a store key and reads or writes its unlock flag. The typed and untyped
 * entry points both end in Unlock or IsUnlocked, which depend on the shop for the item's position.
 * Reordering a list therefore moves the saved flags to other items.
 */
#include "ui/shop/ShopCrossSession.h"

#include "engine/KeyValueStore.h"
#include "engine/EnumNames.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI::Shop {
namespace {
// Without a shop there is no list to search, so the index is -1, as for an unlisted item.
int IndexInShop(const ShopItem& item) { return UIShop::IsExist() ? UIShop::Instance()->IndexOf(item) : -1; }

const char* KindName(ShopTab kind) {
    switch (kind) {
        case ShopTab::Guns: return "Weapon";
        case ShopTab::Enemies: return "Enemy";
        case ShopTab::Hostages: return "Hostage";
    }
    return "Unknown";
}
}  // namespace

std::string ShopCrossSession::KeyOf(const ShopItem& item) {
    auto kind = UIShop::KindOf(item);
    return std::string(KeyPrefix) + KindName(kind.value_or(ShopTab::Guns)) + "." + std::to_string(IndexInShop(item));
}

void ShopCrossSession::Unlock(const ShopItem& item) {
    if (Engine::KeyValueStore* store = Engine::KeyValueStore::Current()) store->SetInt(KeyOf(item), 1);
}

bool ShopCrossSession::IsUnlocked(const ShopItem& item) {
    // The free first item and the forced unlock are settled before the store is needed, so they
    // hold even without one.
    if (IndexInShop(item) == 0 || UIShop::IsAllContentForcedUnlocked()) return true;
    const Engine::KeyValueStore* store = Engine::KeyValueStore::Current();
    const std::string key = KeyOf(item);
    // The type is checked before reading, so a value of another type under this key counts as
    // locked.
    return store && store->TypeOf(key) == Engine::KeyValueStore::ValueType::Int && store->GetInt(key) == 1;
}

void ShopCrossSession::UnlockWeapon(const WeaponShopItem& item) { Unlock(item); }
void ShopCrossSession::UnlockEnemy(const EnemyShopItem& item) { Unlock(item); }
void ShopCrossSession::UnlockHostage(const HostageShopItem& item) { Unlock(item); }

void ShopCrossSession::UnlockItem(const ShopItem* item) {
    if (item && UIShop::KindOf(*item)) Unlock(*item);
}

bool ShopCrossSession::IsWeaponUnlocked(const WeaponShopItem& item) { return IsUnlocked(item); }
bool ShopCrossSession::IsEnemyUnlocked(const EnemyShopItem& item) { return IsUnlocked(item); }
bool ShopCrossSession::IsHostageUnlocked(const HostageShopItem& item) { return item.UnlockedByDefault || IsUnlocked(item); }

bool ShopCrossSession::IsItemUnlocked(const ShopItem* item) {
    if (!item) return false;
    // Hostages are tested first because their default unlock is unknown to the general check.
    if (auto* hostage = dynamic_cast<const HostageShopItem*>(item)) return IsHostageUnlocked(*hostage);
    return UIShop::KindOf(*item) && IsUnlocked(*item);
}

}  // namespace Classes::Impl::UI::Shop
