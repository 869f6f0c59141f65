/*
 * Sets a vehicle going along its spline in one of two ways, chosen anew at each use. If a realtime
 * player exists and the object has a rigid body, the follower hands its poses to
 * ApplySplineMotion, which stores them, and Update moves the body to the latest. Otherwise the
 * follower moves the transform itself. Without a follower a use only marks the vehicle as moving
 * and raises its events.
 */
#include "gameplay/Vehicle.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Player.h"
#include "gameplay/SplineFollower.h"

namespace Classes::Impl::Gameplay {

void Vehicle::Awake() {
    follower = gameObject().GetComponent<SplineFollower>();
    if (SplineFollower* f = follower.Get()) f->Stop();
}

void Vehicle::Setup(Maps::MapLoadMode) {
    if (!follower) Engine::Log::Error("Vehicle '{}': no spline follower; its use does not move it", gameObject().Name());
}

SplineFollower* Vehicle::Follower() const { return follower.Get(); }

bool Vehicle::IsPlayerRecording() {
    return Player::IsExist() && Player::Instance()->ControllerType == PlayerControllerType::Realtime;
}

void Vehicle::Use(Engine::GameObject* user) {
    isMoving = true;
    if (SplineFollower* f = follower.Get()) {
        const bool throughBody = IsPlayerRecording() && gameObject().GetComponent<Engine::Rigidbody>();
        f->SetCustomMode(throughBody ? this : nullptr);
        f->Play();
    }
    RaiseUsed(user);
}

void Vehicle::ApplySplineMotion(Engine::Vector3 targetPosition, Engine::Quaternion targetRotation) {
    lastTargetPosition = targetPosition;
    lastTargetRotation = targetRotation;
}

void Vehicle::UpdateMovement(Engine::Vector3& goalPosition, Engine::Quaternion& goalRotation, float) {
    // The current pose is the default, so the body is told to stay where it is until the first
    // target arrives.
    goalPosition = transform().position();
    goalRotation = transform().rotation();
    if (!isMoving) return;
    if (lastTargetPosition) goalPosition = *lastTargetPosition;
    if (lastTargetRotation) goalRotation = *lastTargetRotation;
}

void Vehicle::Update() {
    const SplineFollower* f = follower.Get();
    Engine::Rigidbody* body = gameObject().GetComponent<Engine::Rigidbody>();
    if (!f || !f->IsCustomMode() || !body) return;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    UpdateMovement(position, rotation, 0);
    body->MovePosition(position);
    body->MoveRotation(rotation);
}

}  // namespace Classes::Impl::Gameplay
