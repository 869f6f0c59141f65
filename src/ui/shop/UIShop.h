#pragma once
// The shop screen. While it is shown every other screen group is fully transparent.
#include "core/SingletonBehaviour.h"

namespace Classes::Impl::UI::Shop {

class UIShop final : public Core::SingletonBehaviour<UIShop> {
    RAILSHOT_TYPE(UIShop, "Classes.Impl.UI.Shop.UIShop")

public:
    static bool IsShown() { return shown; }
    static void SetShown(bool value) { shown = value; }

private:
    static inline bool shown = false;
};

}  // namespace Classes::Impl::UI::Shop
