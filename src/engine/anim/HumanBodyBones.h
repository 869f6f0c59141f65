#pragma once
// The bone kinds of a humanoid skeleton, which an Avatar maps to the transforms of one rig.
#include <optional>
#include <string_view>

#include "engine/EnumNames.h"

namespace Engine {

enum class HumanBodyBones : int {
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    Jaw,
    LastBone
};

/// The bone of the other side (LeftFoot <-> RightFoot); the bone itself for the middle line.
HumanBodyBones MirrorBone(HumanBodyBones bone);

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::HumanBodyBones, "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg",
                    "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest", "UpperChest", "Neck", "Head",
                    "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm",
                    "LeftHand", "RightHand", "LeftToes", "RightToes", "Jaw", "LastBone");
