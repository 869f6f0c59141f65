#pragma once
// Registers the physics components by name (called from RegisterEngineTypes).

namespace Engine {

void RegisterPhysicsTypes();

}  // namespace Engine
