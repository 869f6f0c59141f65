/*
 * Turns sampled clips into one local pose per bone and writes it to the transforms. Bind gives
 * each curve a channel index, and channels, pose and every layer mask are parallel arrays that
 * share this index. An update runs Begin, then Apply for each playing clip, then Write. Each Apply
 * blends over what earlier ones left, so their order changes the result.
 */
#include "engine/anim/AnimatorPose.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Avatar.h"

namespace Engine {
namespace {

BonePose RestOf(const Transform& t) { return {t.localPosition(), t.localRotation(), t.localScale()}; }

Transform* FindBone(GameObject& root, const std::string& path) {
    if (path.empty()) return &root.transform();
    GameObject* found = root.FindChild(path);
    return found ? &found->transform() : nullptr;
}

// The character after the prefix must be a slash: "Hips/Spine" is under "Hips", but "Hips2" is
// not.
bool UnderPath(const std::string& path, const std::string& prefix) {
    if (prefix.empty() || path == prefix) return true;
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/';
}

// Moves only the parts named in bits: a position x of 2 blended towards 6 at weight 0.25 becomes 2
// + 4 * 0.25 = 3.
void Blend(BonePose& into, const BonePose& target, float weight, unsigned bits) {
    if (bits & ChannelPosition) into.position += (target.position - into.position) * weight;
    if (bits & ChannelRotation) {
        // A quaternion and its negation are the same rotation; picking the sign nearer to the
        // current one blends along the shorter arc. The weighted sum is no longer of unit length,
        // hence the normalize.
        Quaternion to = glm::dot(into.rotation, target.rotation) < 0 ? -target.rotation : target.rotation;
        into.rotation = glm::normalize(into.rotation * (1.0f - weight) + to * weight);
    }
    if (bits & ChannelScale) into.scale += (target.scale - into.scale) * weight;
}

}  // namespace

void AnimatorPose::Reset(std::shared_ptr<const Avatar> avatar_) {
    // Must run before the channels are cleared. A bone bound again later may be in the middle of a
    // motion, so its saved rest pose is used instead of its current one.
    for (const Channel& c : channels) restByPath[c.path] = c.rest;
    avatar = std::move(avatar_);
    channels.clear();
    bindings.clear();
    bindingOfClip.clear();
    layerMasks.clear();
    pose.clear();
}

int AnimatorPose::ChannelFor(GameObject& root, const std::string& path) {
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].path == path) return int(i);
    Transform* bone = FindBone(root, path);
    if (!bone) return -1;
    Channel c;
    c.path = path;
    c.transform = bone;
    auto known = restByPath.find(path);
    c.rest = known != restByPath.end() ? known->second : RestOf(*bone);
    channels.push_back(std::move(c));
    // Masks and pose grow with channels to keep the indices aligned; a new channel starts out
    // movable in every layer.
    for (auto& mask : layerMasks) mask.push_back(1);
    pose.push_back(channels.back().rest);
    return int(channels.size() - 1);
}

void AnimatorPose::LinkMirror(GameObject& root, size_t channel) {
    if (!avatar || channels[channel].mirror >= 0) return;
    const AvatarBone* bone = avatar->BoneAt(channels[channel].path);
    if (!bone) return;
    HumanBodyBones other = MirrorBone(bone->Bone);
    if (other == bone->Bone) return;
    const std::string* otherPath = avatar->PathOf(other);
    if (!otherPath) return;
    // This may append to channels and move its elements, so channels are addressed by index here
    // and no reference is held across the call.
    int mirror = ChannelFor(root, *otherPath);
    if (mirror < 0) return;
    channels[channel].mirror = mirror;
    channels[size_t(mirror)].mirror = int(channel);
}

int AnimatorPose::Bind(GameObject& root, const AnimationClip& clip) {
    // The cache is keyed by the clip's address, so repeated calls return the first binding without
    // looking up bones again.
    if (auto it = bindingOfClip.find(&clip); it != bindingOfClip.end()) return it->second;
    clip.Prepare();
    std::vector<CurveBinding> binding;
    for (size_t i = 0; i < clip.Curves.size(); ++i) {
        const std::string& path = clip.Curves[i].Path;
        int channel = ChannelFor(root, path);
        if (channel < 0) {
            if (Runtime::HasCurrent())
                AnimationSystem::Current().WarnOnce(
                    fmt::format("bone:{}:{}", clip.ClipName(), path),
                    fmt::format("animation clip '{}' animates a missing bone '{}' below '{}'; that curve is skipped",
                                clip.ClipName(), path, root.Name()));
            continue;
        }
        unsigned bits = clip.ChannelsOf(i);
        // The curve's own index is stored because skipped curves leave gaps: if curve 1 of three
        // has no bone, the binding holds curves 0 and 2.
        binding.push_back({uint32_t(i), uint32_t(channel), bits});
        channels[size_t(channel)].bits |= bits;
        LinkMirror(root, size_t(channel));
        // Mirrored playback writes to the other side's bone, so that channel needs the same bits
        // or Write would leave those parts out.
        if (int m = channels[size_t(channel)].mirror; m >= 0) channels[size_t(m)].bits |= bits;
    }
    bindings.push_back(std::move(binding));
    int index = int(bindings.size() - 1);
    bindingOfClip.emplace(&clip, index);
    return index;
}

// Tests only the channels that exist now, so it has to follow the binds it should cover.
void AnimatorPose::SetLayerMask(size_t layer, const std::vector<std::string>& paths) {
    if (layerMasks.size() <= layer) layerMasks.resize(layer + 1, std::vector<char>(channels.size(), 1));
    auto& mask = layerMasks[layer];
    mask.assign(channels.size(), 1);
    if (paths.empty()) return;
    for (size_t c = 0; c < channels.size(); ++c) {
        bool inside = false;
        for (const std::string& p : paths) inside = inside || UnderPath(channels[c].path, p);
        mask[c] = inside;
    }
}

void AnimatorPose::Begin() {
    for (size_t i = 0; i < channels.size(); ++i) pose[i] = channels[i].rest;
}

// Reflects left to right: position (1, 2, 3) becomes (-1, 2, 3), turns about x stay, and turns
// about y and z reverse.
void AnimatorPose::MirrorPose(BonePose& p, unsigned bits) {
    if (bits & ChannelPosition) p.position.x = -p.position.x;
    if (bits & ChannelRotation) p.rotation = Quat(p.rotation.x, -p.rotation.y, -p.rotation.z, p.rotation.w);
}

void AnimatorPose::Apply(int binding, const AnimationClip& clip, float time, float weight, size_t layer, bool mirror) {
    if (binding < 0 || weight <= 0) return;
    const std::vector<char>* mask = layer < layerMasks.size() ? &layerMasks[layer] : nullptr;
    for (const CurveBinding& b : bindings[size_t(binding)]) {
        uint32_t target = b.channel;
        // A bone without a partner keeps its own channel and is mirrored in place. The mask is
        // then checked for the bone that really moves.
        if (mirror && channels[target].mirror >= 0) target = uint32_t(channels[target].mirror);
        if (mask && !(*mask)[target]) continue;
        // Starting from the current pose keeps parts the sample does not set, since full weight
        // copies the whole struct back.
        BonePose sampled = pose[target];
        clip.Sample(b.curve, time, sampled);
        if (mirror) MirrorPose(sampled, b.bits);
        if (weight >= 1.0f) pose[target] = sampled;
        else Blend(pose[target], sampled, weight, b.bits);
    }
}

void AnimatorPose::Write() const {
    for (size_t i = 0; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        // The bits gather over all bound clips, not just the playing ones, so a part whose clip
        // has stopped is still written, at rest.
        if (!c.bits) continue;
        Transform* t = c.transform.Get();
        if (!t) continue;
        const BonePose& p = pose[i];
        if ((c.bits & (ChannelPosition | ChannelRotation)) == (ChannelPosition | ChannelRotation))
            t->SetLocalPositionAndRotation(p.position, p.rotation);
        else if (c.bits & ChannelPosition)
            t->SetLocalPosition(p.position);
        else if (c.bits & ChannelRotation)
            t->SetLocalRotation(p.rotation);
        if (c.bits & ChannelScale) t->SetLocalScale(p.scale);
    }
}

}  // namespace Engine
