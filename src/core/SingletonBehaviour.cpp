/*
 * Puts a component into CVars on enable if it is a container object; disabling removes it without
 * repeating that test.
 */
#include "core/SingletonBehaviour.h"

#include "core/CVars.h"

namespace Classes::Core::SingletonHooks {

void Enabled(Engine::Component* self) {
    if (CVars::IsContainerObject(self)) CVars::Add(self, "");
}

void Disabled(Engine::Component* self) { CVars::Remove(self); }

}  // namespace Classes::Core::SingletonHooks
