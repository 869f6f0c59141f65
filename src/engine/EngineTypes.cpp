#include "engine/EngineTypes.h"

#include "engine/Prefab.h"
#include "engine/Transform.h"

namespace Engine {

void RegisterEngineTypes() {
    TypeRegistry::Register(TypeInfoOf<Transform>());
    TypeRegistry::Register(TypeInfoOf<Prefab>());
}

}  // namespace Engine
