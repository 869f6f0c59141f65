#pragma once

namespace Classes::App {
/// Registers every engine and game type by name (once per process).
void RegisterAllTypes();
}  // namespace Classes::App
