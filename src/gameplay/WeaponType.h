#pragma once
// Weapon enumerations for code that does not need the Weapon class itself (the event hub, the
// weapon buttons).
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay {

enum class WeaponType { Shotgun = 0, AssaultRifle03 = 1, Crossbow = 2, FirePistol = 3, GrenadeGun = 4 };

/// The animation triggers a weapon announces; `Weapon::WeaponTriggers` names the same type.
enum class WeaponTriggers { Inspect = 0, Show = 1, Hide = 2 };

/// ShootArrows: every accepted hit also gets an arrow. ShootGrenades: a shot hits no receiver.
enum class WeaponShootMode { Default = 0, ShootArrows = 1, ShootGrenades = 2 };

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::WeaponType, "Shotgun", "AssaultRifle03", "Crossbow", "FirePistol",
                    "GrenadeGun");
RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::WeaponTriggers, "Inspect", "Show", "Hide");
RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::WeaponShootMode, "Default", "ShootArrows", "ShootGrenades");
