#pragma once

namespace Classes::Core {
/// Registers the core services' component types by name.
void RegisterCoreTypes();
}  // namespace Classes::Core
