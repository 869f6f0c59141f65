#pragma once
// The shop screen. While it is shown every other screen group is fully transparent.
#include "core/CrossSessionValue.h"
#include "core/SingletonBehaviour.h"
#include "engine/PerRuntime.h"

namespace Classes::Impl::UI::Shop {

class UIShop final : public Core::SingletonBehaviour<UIShop> {
    RAILSHOT_TYPE(UIShop, "Classes.Impl.UI.Shop.UIShop")

public:
    static bool IsShown() { return shown.ValueOr(false); }
    static void SetShown(bool value) { shown.Set(value); }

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
    static inline constinit const Engine::PerRuntime<bool> shown{};  // in the current runtime
};

}  // namespace Classes::Impl::UI::Shop
