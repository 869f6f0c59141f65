#pragma once
// Moves its object along a smooth path through authored points (a Catmull-Rom curve, world
// coordinates) at a steady speed on the game clock, turned along the path. In the custom mode it
// moves nothing itself and hands every pose to its motion updater. It stops at the last point.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

class ISplineMotionUpdater;

class SplineFollower final : public Engine::Component {
    RAILSHOT_TYPE(SplineFollower, "Classes.Impl.Gameplay.SplineFollower")

public:
    std::vector<Engine::Vector3> Points;
    /// Metres a second along the path.
    float Speed = 3;
    /// Turns the object to face along the path (upright).
    bool FaceAlongPath = true;

    /// Starts (or resumes) following from where it stopped.
    void Play();
    void Stop() { following = false; }
    bool IsFollowing() const { return following; }
    /// Hands the poses to `updater` instead of moving the transform; null moves the transform.
    void SetCustomMode(ISplineMotionUpdater* updater) { customUpdater = updater; }
    bool IsCustomMode() const { return customUpdater != nullptr; }
    /// Metres travelled from the first point.
    float Travelled() const { return travelled; }
    float Length() const;
    /// The pose `distance` metres along the path (clamped to its ends).
    void Evaluate(float distance, Engine::Vector3& position, Engine::Quaternion& rotation) const;

    void Visit(Engine::FieldVisitor& v) override;
    void Update() override;

private:
    void Sample() const;

    bool following = false;
    float travelled = 0;
    ISplineMotionUpdater* customUpdater = nullptr;
    // The curve as a fine polyline with the distance from the start at each sample.
    mutable std::vector<Engine::Vector3> samples;
    mutable std::vector<float> distances;
    mutable size_t sampledPoints = 0;
};

}  // namespace Classes::Impl::Gameplay
