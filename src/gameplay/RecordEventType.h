#pragma once
// What a recorded run event stands for; the values are stored in run files.
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay {

enum class RecordEventType {
    None = 0,
    SlowMotionIn = 1,
    SlowMotionOut = 2,
    Kick = 3,
    WeaponTrigger = 4,
    WeaponPickup = 5,
    EnemyTrigger = 6,
    UseObject = 7,
    ImpulseAdded = 8,
    ImpulseGrounded = 9,
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::RecordEventType, "None", "SlowMotionIn", "SlowMotionOut", "Kick",
                    "WeaponTrigger", "WeaponPickup", "EnemyTrigger", "UseObject", "ImpulseAdded", "ImpulseGrounded");
