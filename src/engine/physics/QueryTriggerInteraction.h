#pragma once
// Whether a physics query reports trigger colliders.

namespace Engine {

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers decides
    Ignore,
    Collide
};

}  // namespace Engine

#include "engine/EnumNames.h"
RAILSHOT_ENUM_NAMES(Engine::QueryTriggerInteraction, "UseGlobal", "Ignore", "Collide");
