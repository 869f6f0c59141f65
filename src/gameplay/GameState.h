/*
 * Defines the level's states and the reasons for failing, along with their names as text.
 */
#pragma once
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay {

enum class GameState { BeforePlay = 0, Playing = 1, Failed = 2, Finished = 3 };
enum class FailReason { Death = 0, HostageKilled = 1 };

}  // namespace Classes::Impl::Gameplay

// Names follow the order of the values, so a new state needs its name at the same position.
RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::GameState, "BeforePlay", "Playing", "Failed", "Finished");
RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::FailReason, "Death", "HostageKilled");
