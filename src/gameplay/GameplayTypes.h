#pragma once

namespace Classes::Impl::Gameplay {
/// Registers the game flow, map and character types by name.
void RegisterGameplayTypes();
}  // namespace Classes::Impl::Gameplay
