/*
 * Finds a bone's opposite by swapping the side prefix of its enum name and looking up the result.
 */
#include "engine/anim/HumanBodyBones.h"

#include <string>

namespace Engine {

HumanBodyBones MirrorBone(HumanBodyBones bone) {
    std::string name(EnumName(bone));
    auto swap = [&](std::string_view from, std::string_view to) -> std::optional<HumanBodyBones> {
        if (name.rfind(from, 0) != 0) return std::nullopt;
        return EnumFromName<HumanBodyBones>(std::string(to) + name.substr(from.size()));
    };
    // LeftFoot becomes RightFoot; Hips has neither prefix and returns itself.
    if (auto b = swap("Left", "Right")) return *b;
    if (auto b = swap("Right", "Left")) return *b;
    return bone;
}

}  // namespace Engine
