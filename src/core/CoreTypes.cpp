/*
 * Enters the scheduler and the tuning-variable registry into the engine's type registry, making
 * both component types known.
 */
#include "core/CoreTypes.h"

#include "core/CVars.h"
#include "core/GameScheduler.h"

namespace Classes::Core {

void RegisterCoreTypes() {
    using Engine::TypeInfoOf;
    using Engine::TypeRegistry;
    TypeRegistry::Register(TypeInfoOf<GameScheduler>());
    TypeRegistry::Register(TypeInfoOf<CVars>());
}

}  // namespace Classes::Core
