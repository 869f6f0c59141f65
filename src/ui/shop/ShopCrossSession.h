#pragma once
// The unlock flags of shop items: 1 under "Shop.<Kind>.<index>", written directly to the
// key-value store. The first item of each list, hostage items unlocked by default and every item
// while all content is forced unlocked count as unlocked without a flag.
#include <string>

namespace Classes::Impl::UI::Shop {

class ShopItem;
class WeaponShopItem;
class EnemyShopItem;
class HostageShopItem;

class ShopCrossSession {
public:
    ShopCrossSession() = delete;

    static constexpr const char* KeyPrefix = "Shop.";

    static void UnlockWeapon(const WeaponShopItem& item);
    static void UnlockEnemy(const EnemyShopItem& item);
    static void UnlockHostage(const HostageShopItem& item);
    /// By the item's kind; no item does nothing.
    static void UnlockItem(const ShopItem* item);

    static bool IsWeaponUnlocked(const WeaponShopItem& item);
    static bool IsEnemyUnlocked(const EnemyShopItem& item);
    static bool IsHostageUnlocked(const HostageShopItem& item);
    /// By the item's kind; false for no item.
    static bool IsItemUnlocked(const ShopItem* item);

    /// "Shop.<Kind>.<index>" of the item (index -1 when it is in no list).
    static std::string KeyOf(const ShopItem& item);

private:
    static void Unlock(const ShopItem& item);
    static bool IsUnlocked(const ShopItem& item);
};

}  // namespace Classes::Impl::UI::Shop
