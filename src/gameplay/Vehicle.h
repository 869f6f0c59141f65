#pragma once
// A vehicle that sets off along its spline when used. While the player records a run it moves
// as a kinematic body through the physics step, so it carries the recording character; during
// playback its follower moves the transform directly.
#include <optional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "gameplay/ISplineMotionUpdater.h"
#include "gameplay/Usable.h"

namespace Classes::Impl::Gameplay {

class SplineFollower;

class Vehicle final : public Usable, public ISplineMotionUpdater {
    RAILSHOT_TYPE(Vehicle, "Classes.Impl.Gameplay.Vehicle")

public:
    bool IsMoving() const { return isMoving; }
    SplineFollower* Follower() const;

    void Use(Engine::GameObject* user) override;
    /// The goal of the kinematic body this step: the current pose, or the last spline target while moving.
    void UpdateMovement(Engine::Vector3& goalPosition, Engine::Quaternion& goalRotation, float deltaTime);
    void ApplySplineMotion(Engine::Vector3 targetPosition, Engine::Quaternion targetRotation) override;

    void Awake() override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Update() override;

private:
    static bool IsPlayerRecording();

    Engine::Ref<SplineFollower> follower;
    bool isMoving = false;
    std::optional<Engine::Vector3> lastTargetPosition;
    std::optional<Engine::Quaternion> lastTargetRotation;
};

}  // namespace Classes::Impl::Gameplay
