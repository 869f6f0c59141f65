#pragma once
// A humanoid avatar: which transform of a rig (a path below the animator's object) plays
// each bone kind. Rigs with different bone names share clips through their avatars only
// in so far as the clips name paths; the avatar serves bone lookup and mirroring.
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/anim/HumanBodyBones.h"

namespace Engine {

struct AvatarBone {
    HumanBodyBones Bone = HumanBodyBones::Hips;
    std::string Path;  // below the animator's object, e.g. "mixamorig:Hips/Spine/Chest"
    void Visit(FieldVisitor& v) {
        v("Bone", Bone);
        v("Path", Path);
    }
};

class Avatar final : public Asset {
    RAILSHOT_TYPE(Avatar, "Engine.Avatar")

public:
    std::vector<AvatarBone> Bones;

    void Visit(FieldVisitor& v) override { v("Bones", Bones); }

    bool IsHuman() const { return !Bones.empty(); }
    /// The path of a bone kind, or null when the avatar does not map it.
    const std::string* PathOf(HumanBodyBones bone) const;
    /// The bone kind played by the transform at `path`, if any.
    const AvatarBone* BoneAt(std::string_view path) const;
};

}  // namespace Engine
