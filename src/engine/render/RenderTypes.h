#pragma once
// Registers the rendering component and asset types by name.

namespace Engine {

void RegisterRenderTypes();

}  // namespace Engine
