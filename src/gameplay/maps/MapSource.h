#pragma once
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay::Maps {

/// Where the map being played was taken from.
enum class MapSource { SceneObject = 0, MainList = 1, RepeatableList = 2 };

}  // namespace Classes::Impl::Gameplay::Maps

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::Maps::MapSource, "SceneObject", "MainList", "RepeatableList");
