#pragma once
// A keyframed animation: position, rotation and scale curves on bones addressed by their path
// below the animated object, the root's own displacement (root motion), and events at times
// that call a named method on the animated object's components.
//
// JSON keys are compact arrays: positions and scales [time, x, y, z], rotations
// [time, x, y, z] in Euler degrees. Values between keys are interpolated linearly (rotations
// along the shorter arc), or, for bone curves, eased in and out at every key when `Smooth` is
// set; root motion stays linear so that steady keys give a steady speed.
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace Engine {

struct BoneCurve {
    std::string Path;               // "" is the animated object itself
    std::vector<Vector4> Position;  // [time, x, y, z], local position
    std::vector<Vector4> Rotation;  // [time, x, y, z], local Euler degrees
    std::vector<Vector4> Scale;     // [time, x, y, z], local scale
    void Visit(FieldVisitor& v) {
        v("Path", Path);
        v("Position", Position);
        v("Rotation", Rotation);
        v("Scale", Scale);
    }
};

/// The root's displacement from where the clip started: delivered as root motion, never
/// written to a transform.
struct RootMotionCurve {
    std::vector<Vector4> Position;  // [time, x, y, z], in the animated object's own axes
    std::vector<Vector4> Rotation;  // [time, x, y, z], Euler degrees
    void Visit(FieldVisitor& v) {
        v("Position", Position);
        v("Rotation", Rotation);
    }
};

/// Calls `Function` on every component of the animated object when the clip passes `Time`.
/// Receivers read the parameters from Animator::CurrentEvent() during the call.
struct AnimationEvent {
    float Time = 0;
    std::string Function;
    std::string String;
    float Float = 0;
    int Int = 0;
    void Visit(FieldVisitor& v) {
        v("Time", Time);
        v("Function", Function);
        v("String", String);
        v("Float", Float);
        v("Int", Int);
    }
};

/// One bone's local pose and which of its parts a clip sets.
struct BonePose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

enum BoneChannel : unsigned { ChannelPosition = 1, ChannelRotation = 2, ChannelScale = 4 };

class AnimationClip final : public Asset {
    RAILSHOT_TYPE(AnimationClip, "Engine.AnimationClip")

public:
    std::string Name;  // the clip's slot name for override controllers; empty: the file name
    float Length = 0;  // seconds; 0: the time of the last key or event
    bool Loop = false;
    bool Smooth = false;
    std::vector<BoneCurve> Curves;
    RootMotionCurve RootMotion;
    std::vector<AnimationEvent> Events;

    void Visit(FieldVisitor& v) override;

    const std::string& ClipName() const;
    float length() const;
    bool HasRootMotion() const;

    /// Builds the sampling data from the authored fields (once: on first use, after loading).
    void Prepare() const;
    /// Which channels curve `index` sets (BoneChannel bits).
    unsigned ChannelsOf(size_t curve) const;
    /// Samples curve `index` at clip time `t` into the channels it sets.
    void Sample(size_t curve, float t, BonePose& pose) const;
    Vector3 RootPositionAt(float t) const;
    Quaternion RootRotationAt(float t) const;
    /// Events sorted by time.
    const std::vector<AnimationEvent>& SortedEvents() const;

private:
    struct VectorTrack {
        std::vector<float> times;
        std::vector<Vector3> values;
        bool Empty() const { return times.empty(); }
    };
    struct RotationTrack {
        std::vector<float> times;
        std::vector<Quaternion> values;
        bool Empty() const { return times.empty(); }
    };
    struct Compiled {
        VectorTrack position, scale;
        RotationTrack rotation;
    };
    static VectorTrack CompileVectors(const std::vector<Vector4>& keys);
    static RotationTrack CompileRotations(const std::vector<Vector4>& keys);
    static Vector3 SampleVectors(const VectorTrack& track, float t, Vector3 fallback, bool smooth);
    static Quaternion SampleRotations(const RotationTrack& track, float t, bool smooth);
    /// The segment below `t` and the blend factor inside it.
    static size_t Segment(const std::vector<float>& times, float t, float& blend, bool smooth);

    mutable bool prepared = false;
    mutable float computedLength = 0;
    mutable std::string fileName;
    mutable std::vector<Compiled> compiled;
    mutable Compiled root;
    mutable std::vector<AnimationEvent> sortedEvents;
};

}  // namespace Engine
