#pragma once
// A shop button with a locked, unlocked and selected look: a background sprite and tint per
// state, and an overlay shown while locked. Tabs, weapon buttons and skin entries use it.
#include <string>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Image;
}

namespace Classes::Impl::UI::Shop {

enum class ButtonState { Invalid = 0, Locked = 1, Unlocked = 2, Selected = 3 };

class UIShopButtonBase : public Engine::Component {
    RAILSHOT_TYPE(UIShopButtonBase, "Classes.Impl.UI.Shop.UIShopButtonBase")

public:
    Engine::Ref<Engine::Image> Background;
    std::string LockedSprite, UnlockedSprite, SelectedSprite;
    Engine::Color LockedColor{0.25f, 0.26f, 0.3f, 1};
    Engine::Color UnlockedColor{0.3f, 0.32f, 0.38f, 1};
    Engine::Color SelectedColor{0.93f, 0.42f, 0.16f, 1};
    Engine::Ref<Engine::GameObject> LockedOverlay;

    ButtonState State() const { return state; }
    /// A different state refreshes the look.
    void SetState(ButtonState value);

    void Visit(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override { InvalidateState(); }
    virtual void InvalidateState();

private:
    ButtonState state = ButtonState::Invalid;
};

}  // namespace Classes::Impl::UI::Shop

RAILSHOT_ENUM_NAMES(Classes::Impl::UI::Shop::ButtonState, "Invalid", "Locked", "Unlocked", "Selected");
