#pragma once
// The bones an animator moves and the pose it builds each update: clips are bound once to
// the transforms their curve paths name, then sampled and blended into one local pose per
// bone, which is written to the transforms. Bones keep the pose they had when first bound as
// their rest pose; parts of a bone that the playing clips leave alone return to it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/anim/AnimationClip.h"

namespace Engine {

class Avatar;
class GameObject;
class Transform;

class AnimatorPose {
public:
    /// Forgets the bindings (rest poses stay known by path).
    void Reset(std::shared_ptr<const Avatar> avatar);
    /// Binds a clip's curves to bones below `root` (the animator's object); returns the
    /// binding's index. Curves naming no bone are skipped, with a warning once per clip and path.
    int Bind(GameObject& root, const AnimationClip& clip);
    /// Restricts layer `layer` to bones at or below the given paths (empty: every bone).
    void SetLayerMask(size_t layer, const std::vector<std::string>& paths);

    /// Starts a pose from the rest pose.
    void Begin();
    /// Blends binding `binding` sampled at clip time `time` into the pose with `weight`.
    void Apply(int binding, const AnimationClip& clip, float time, float weight, size_t layer, bool mirror);
    /// Writes the pose to the bones.
    void Write() const;

    size_t BoneCount() const { return channels.size(); }
    static void MirrorPose(BonePose& pose, unsigned channels);

private:
    struct Channel {
        std::string path;
        Ref<Transform> transform;
        BonePose rest;
        unsigned bits = 0;
        int mirror = -1;  // the bone of the other side, or -1
    };
    struct CurveBinding {
        uint32_t curve;
        uint32_t channel;
        unsigned bits;
    };
    int ChannelFor(GameObject& root, const std::string& path);
    void LinkMirror(GameObject& root, size_t channel);

    std::shared_ptr<const Avatar> avatar;
    std::vector<Channel> channels;
    std::unordered_map<std::string, BonePose> restByPath;
    std::vector<std::vector<CurveBinding>> bindings;
    std::unordered_map<const AnimationClip*, int> bindingOfClip;
    std::vector<std::vector<char>> layerMasks;  // per layer, per channel: may move
    std::vector<BonePose> pose;
};

}  // namespace Engine
