#pragma once
// A pressable widget. It is hit through a graphic on its object or below it. OnPress runs when
// a finger goes down on it, OnRelease when that finger lifts (or the press is cancelled by a
// scroll drag, the input switch or the button going away), and OnClick after OnRelease when the
// finger lifts over the same, still interactable, button. OnClickCalls are authored handlers:
// each calls the named method (Component::InvokeMethod) on the components of its target.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/ButtonCall.h"

namespace Engine {

class GameObject;

class Button final : public Component {
    RAILSHOT_TYPE(Button, "Engine.Button")

public:
    bool Interactable = true;
    std::vector<ButtonCall> OnClickCalls;

    Event<> OnPress;
    Event<> OnRelease;
    Event<> OnClick;

    void Visit(FieldVisitor& v) override;
    void OnDisable() override { pressCount = 0; }

    /// Interactable, active and enabled, and the groups above let it take touches.
    bool IsInteractable() const;
    /// Held by at least one finger.
    bool IsPressed() const { return pressCount > 0; }

    // Driven by the event system; Click may also be called by code.
    void Press();
    void Release();
    void Click();

private:
    int pressCount = 0;
};

}  // namespace Engine
