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
    const std::vector<ButtonCall> calls = OnClickCalls;
    for (const ButtonCall& call : calls) {
        GameObject* target = call.Target.Get();
        if (!target) {
            Log::Warning("Button '{}': the target of '{}' is missing", gameObject().Name(), call.Method);
            continue;
        }
        bool handled = false;
        std::vector<Component*> components;
        target->GetComponents(components);
        for (Component* c : components) {
            Ref<Component> alive(c);
            if (alive && c->InvokeMethod(call.Method)) handled = true;
        }
        if (!handled) Log::Warning("Button '{}': nothing on '{}' handles '{}'", gameObject().Name(), target->Name(), call.Method);
    }
}

}  // namespace Engine
