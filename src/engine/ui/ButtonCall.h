#pragma once
// An authored handler: calls the named method (Component::InvokeMethod) on every component of
// its target object. Used by buttons and by anything else that runs authored calls.
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Object.h"

namespace Engine {

class GameObject;

struct ButtonCall {
    Ref<GameObject> Target;
    std::string Method;

    /// Runs the calls in order; a missing target or a method nobody handles gives one warning
    /// naming `owner` and `list`. The list is copied first, since a handler may change it.
    static void InvokeAll(const std::vector<ButtonCall>& calls, std::string_view owner, std::string_view list);
    /// Whether a component of the target handled the method (false without a target).
    bool Invoke() const;

    void Visit(FieldVisitor& v) {
        v("Target", Target);
        v("Method", Method);
    }
};

}  // namespace Engine
