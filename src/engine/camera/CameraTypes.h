#pragma once
// Registers the virtual camera component types by name.

namespace Engine {

void RegisterCameraTypes();

}  // namespace Engine
