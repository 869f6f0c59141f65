#pragma once
// How a weapon skin is put on a model: a plain material, or one of the replacement models.
#include "engine/EnumNames.h"

namespace Classes::Impl::Gameplay {

enum class WeaponReskinBehaviour {
    Default = 0,
    VoxelShotgun = 1,
    TripleShotgun = 2,
    NesGun = 3,
    Blaster = 4,
    JinxPisol = 5,
    VoxelCrossbow = 6,
    NailGun = 7,
    VoxelPistol = 8,
    VoxelRifle = 9,
    CustomModel = 10,
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::WeaponReskinBehaviour, "Default", "VoxelShotgun", "TripleShotgun",
                    "NesGun", "Blaster", "JinxPisol", "VoxelCrossbow", "NailGun", "VoxelPistol", "VoxelRifle",
                    "CustomModel");
