#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

void Button::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("Interactable", Interactable);
    v("OnClickCalls", OnClickCalls);
}

bool Button::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Button::Press() {
    ++pressCount;
    OnPress.Raise();
}

void Button::Release() {
    if (pressCount > 0) --pressCount;
    OnRelease.Raise();
}

void Button::Click() {
    Ref<Button> self(this);
    OnClick.Raise();
    // A handler may have destroyed the button; its authored calls then do not run.
    if (!self) return;
    ButtonCall::InvokeAll(OnClickCalls, fmt::format("Button '{}'", gameObject().Name()), "OnClick");
}

}  // namespace Engine
