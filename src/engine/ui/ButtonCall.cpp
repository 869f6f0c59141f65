/*
 * Sends an authored method name to the components of its target and warns when that has no effect.
 */
#include "engine/ui/ButtonCall.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Engine {

bool ButtonCall::Invoke() const {
    GameObject* target = Target.Get();
    if (!target) return false;
    bool handled = false;
    std::vector<Component*> components;
    target->GetComponents(components);
    // Does not stop at the first handler: if two components handle the method, both run.
    for (Component* c : components) {
        Ref<Component> alive(c);
        if (alive && c->InvokeMethod(Method)) handled = true;
    }
    return handled;
}

void ButtonCall::InvokeAll(const std::vector<ButtonCall>& calls, std::string_view owner, std::string_view list) {
    const std::vector<ButtonCall> copy = calls;
    for (const ButtonCall& call : copy) {
        // Checked apart from Invoke, which also returns false without a target, so each case gets
        // its own warning.
        if (!call.Target) {
            Log::Warning("{}: the target of {} '{}' is missing", owner, list, call.Method);
            continue;
        }
        if (!call.Invoke())
            Log::Warning("{}: nothing on '{}' handles {} '{}'", owner, call.Target->Name(), list, call.Method);
    }
}

}  // namespace Engine
