/*
 * Switches a component on or off, calling the behaviour runner only when its active state has to
 * follow.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace Engine {

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Stored before the checks, so a component without an owner or runtime keeps the setting.
    enabled = value;
    if (!owner || destroyed || !Runtime::HasCurrent()) return;
    auto& runner = Runtime::Current().Behaviours();
    if (value && owner->activeInHierarchy() && !enabledState) {
        if (!awoken) runner.ComponentAdded(*this);
        else runner.EnableComponent(*this);
    } else if (!value && enabledState) {
        runner.DisableComponent(*this);
    }
}

}  // namespace Engine
