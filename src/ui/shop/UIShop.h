#pragma once
// The shop screen. While it is shown every other screen group is fully transparent.
#include "core/CrossSessionValue.h"
#include "core/SingletonBehaviour.h"

namespace Classes::Impl::UI::Shop {

class UIShop final : public Core::SingletonBehaviour<UIShop> {
    RAILSHOT_TYPE(UIShop, "Classes.Impl.UI.Shop.UIShop")

public:
    static bool IsShown() { return shown; }
    static void SetShown(bool value) { shown = value; }

    /// Persisted: the shop screen has been opened once.
    static Core::CrossSessionValue<bool>& ShopVisitedAtLeastOnce() {
        static Core::CrossSessionValue<bool> value("IsShopVisitedAtLeastOnce", false);
        return value;
    }
    static bool IsShopVisitedAtLeastOnce() { return ShopVisitedAtLeastOnce().Value(); }
    /// Persisted: every shop item and weapon counts as unlocked.
    static Core::CrossSessionValue<bool>& AllContentForcedUnlocked() {
        static Core::CrossSessionValue<bool> value("IsAllContentForcedUnlocked", false);
        return value;
    }
    static bool IsAllContentForcedUnlocked() { return AllContentForcedUnlocked().Value(); }

private:
    static inline bool shown = false;
};

}  // namespace Classes::Impl::UI::Shop
