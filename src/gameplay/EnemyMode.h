#pragma once
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay {

/// A Chase enemy never turns toward the player and never shoots it; its ragdoll colliders
/// follow the ragdoll switch.
enum class EnemyMode { Standard = 0, Chase = 1 };

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::EnemyMode, "Standard", "Chase");
