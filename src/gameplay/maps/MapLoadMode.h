#pragma once
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay::Maps {

/// How a map came to be loaded.
enum class MapLoadMode { Instantiated = 0, Restarted = 1 };

}  // namespace Classes::Impl::Gameplay::Maps

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::Maps::MapLoadMode, "Instantiated", "Restarted");
