/*
 * Searches the bone list in order, from kind to path or path to kind; the first of any duplicates
 * wins.
 */
#include "engine/anim/Avatar.h"

namespace Engine {

const std::string* Avatar::PathOf(HumanBodyBones bone) const {
    for (const AvatarBone& b : Bones)
        if (b.Bone == bone) return &b.Path;
    return nullptr;
}

const AvatarBone* Avatar::BoneAt(std::string_view path) const {
    for (const AvatarBone& b : Bones)
        if (b.Path == path) return &b;
    return nullptr;
}

}  // namespace Engine
