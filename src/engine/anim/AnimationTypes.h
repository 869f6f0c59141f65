#pragma once
// Registers the animation component and asset types by name.

namespace Engine {

void RegisterAnimationTypes();

}  // namespace Engine
