#pragma once
// Registers the widget component types by name.

namespace Engine {

void RegisterUiTypes();

}  // namespace Engine
