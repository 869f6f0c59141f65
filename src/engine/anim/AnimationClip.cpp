/*
 * Turns authored keyframes into sorted tracks and samples them at a given time. Accessors that
 * need derived data call Prepare, which compiles the curves, root motion, events, length and file
 * name once and then returns early. Sampling picks the surrounding pair of keys through Segment
 * and blends between them, holding the first and last key outside the track.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Engine {

void AnimationClip::Visit(FieldVisitor& v) {
    v("Name", Name);
    v("Length", Length);
    v("Loop", Loop);
    v("Smooth", Smooth);
    v("Curves", Curves);
    v("RootMotion", RootMotion);
    v("Events", Events);
    // The fields may have just been loaded anew, so the next use has to compile again. Nothing
    // else clears this flag.
    prepared = false;
}

const std::string& AnimationClip::ClipName() const {
    if (!Name.empty()) return Name;
    Prepare();
    return fileName;
}

float AnimationClip::length() const {
    Prepare();
    return computedLength;
}

bool AnimationClip::HasRootMotion() const { return !RootMotion.Position.empty() || !RootMotion.Rotation.empty(); }

AnimationClip::VectorTrack AnimationClip::CompileVectors(const std::vector<Vector4>& keys) {
    std::vector<Vector4> sorted = keys;
    // x holds the time and y, z, w the value. The stable sort keeps keys of equal time in authored
    // order, which lets two of them form a jump.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Vector4& a, const Vector4& b) { return a.x < b.x; });
    VectorTrack track;
    for (const Vector4& k : sorted) {
        track.times.push_back(k.x);
        track.values.emplace_back(k.y, k.z, k.w);
    }
    return track;
}

AnimationClip::RotationTrack AnimationClip::CompileRotations(const std::vector<Vector4>& keys) {
    VectorTrack euler = CompileVectors(keys);
    RotationTrack track;
    track.times = std::move(euler.times);
    for (const Vector3& e : euler.values) {
        // Converted once here so that sampling can slerp. A quaternion and its negative are the
        // same rotation, so flipping the sign changes only the path between keys.
        Quaternion q = Rotation::Euler(e);
        // Keep neighbours in one hemisphere so interpolation takes the shorter arc.
        if (!track.values.empty() && glm::dot(track.values.back(), q) < 0) q = -q;
        track.values.push_back(q);
    }
    return track;
}

void AnimationClip::Prepare() const {
    if (prepared) return;
    compiled.clear();
    float last = 0;
    // `compiled` stays parallel to Curves, so a curve index serves for both.
    for (const BoneCurve& c : Curves) {
        Compiled k{CompileVectors(c.Position), CompileVectors(c.Scale), CompileRotations(c.Rotation)};
        for (auto* times : {&k.position.times, &k.scale.times, &k.rotation.times})
            if (!times->empty()) last = std::max(last, times->back());
        compiled.push_back(std::move(k));
    }
    root = {CompileVectors(RootMotion.Position), {}, CompileRotations(RootMotion.Rotation)};
    for (auto* times : {&root.position.times, &root.rotation.times})
        if (!times->empty()) last = std::max(last, times->back());
    sortedEvents = Events;
    std::stable_sort(sortedEvents.begin(), sortedEvents.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    for (const AnimationEvent& e : sortedEvents) last = std::max(last, e.Time);
    // An authored length wins. Otherwise the latest key or event counts: keys up to 1.0 and an
    // event at 1.2 give 1.2.
    computedLength = Length > 0 ? Length : last;
    const std::string& path = Path();
    auto slash = path.rfind('/');
    // The extension stays: "anims/run.json" becomes "run.json".
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    prepared = true;
}

unsigned AnimationClip::ChannelsOf(size_t curve) const {
    Prepare();
    const Compiled& c = compiled[curve];
    return (c.position.Empty() ? 0u : unsigned(ChannelPosition)) | (c.rotation.Empty() ? 0u : unsigned(ChannelRotation)) |
           (c.scale.Empty() ? 0u : unsigned(ChannelScale));
}

// Needs at least two keys, which the callers ensure. With times 0, 1, 3 and t = 1.5 it returns 1
// and a blend of 0.25, or about 0.156 when smoothed. Keys of equal time give 1 instead of a
// division by zero.
size_t AnimationClip::Segment(const std::vector<float>& times, float t, float& blend, bool smooth) {
    // Few keys per curve: a linear scan beats a binary search here.
    size_t i = 0;
    while (i + 2 < times.size() && times[i + 1] <= t) ++i;
    float span = times[i + 1] - times[i];
    blend = span > 0 ? Mathf::Clamp01((t - times[i]) / span) : 1.0f;
    if (smooth) blend = blend * blend * (3.0f - 2.0f * blend);
    return i;
}

Vector3 AnimationClip::SampleVectors(const VectorTrack& track, float t, Vector3 fallback, bool smooth) {
    if (track.Empty()) return fallback;
    if (track.times.size() == 1 || t <= track.times.front()) return track.values.front();
    if (t >= track.times.back()) return track.values.back();
    float blend;
    size_t i = Segment(track.times, t, blend, smooth);
    return track.values[i] + (track.values[i + 1] - track.values[i]) * blend;
}

Quaternion AnimationClip::SampleRotations(const RotationTrack& track, float t, bool smooth) {
    if (track.Empty()) return QuatIdentity();
    if (track.times.size() == 1 || t <= track.times.front()) return track.values.front();
    if (t >= track.times.back()) return track.values.back();
    float blend;
    size_t i = Segment(track.times, t, blend, smooth);
    return glm::slerp(track.values[i], track.values[i + 1], blend);
}

void AnimationClip::Sample(size_t curve, float t, BonePose& pose) const {
    Prepare();
    const Compiled& c = compiled[curve];
    // Channels without keys leave the incoming pose untouched, so the caller decides what they
    // hold. `curve` must be a valid index into Curves.
    if (!c.position.Empty()) pose.position = SampleVectors(c.position, t, pose.position, Smooth);
    if (!c.rotation.Empty()) pose.rotation = SampleRotations(c.rotation, t, Smooth);
    if (!c.scale.Empty()) pose.scale = SampleVectors(c.scale, t, pose.scale, Smooth);
}

Vector3 AnimationClip::RootPositionAt(float t) const {
    Prepare();
    return SampleVectors(root.position, t, Vec3::Zero, false);
}

Quaternion AnimationClip::RootRotationAt(float t) const {
    Prepare();
    return SampleRotations(root.rotation, t, false);
}

const std::vector<AnimationEvent>& AnimationClip::SortedEvents() const {
    Prepare();
    return sortedEvents;
}

}  // namespace Engine
