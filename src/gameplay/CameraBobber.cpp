/*
 * Moves the object's local position and rotation a little every frame. Start stores the resting
 * position, and LateUpdate passes the frame time to Step, which runs the height legs, then the
 * sine sway, then the roll. Two legs take turns: j drives the rise to the bob height and n the
 * return to the midpoint, and a leg is active while its value is below 1.
 */
#include "gameplay/CameraBobber.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Transform.h"

namespace Classes::Impl::Gameplay {
namespace {
constexpr float TwoPi = 2 * Engine::Mathf::PI;
constexpr float Reach = 0.01f;
}  // namespace

void CameraBobber::Visit(Engine::FieldVisitor& v) {
    v("BobberParams", BobberParams);
    v("BobFactor", BobFactor);
    v("BobFactor2", BobFactor2);
}

void CameraBobber::Start() {
    Engine::Vector3 local = transform().localPosition();
    midpointX = midpointXOriginal = local.x;
    midpointY = midpointYOriginal = local.y;
    movementAxis = BobberParams.axisBob;
    bobbingSpeed = BobberParams.speed;
    bobbingAmount = BobberParams.amount;
    j = 0;
}

void CameraBobber::LateUpdate() { Step(Engine::Time::deltaTime()); }

// Closes a growing share of the remaining gap, so the approach speeds up. At progress 0.5 a height
// of 0 with goal 0.1 moves to 0.05; within Reach it snaps to the goal and clears the rate for the
// next leg.
bool CameraBobber::Leg(float& progress, float goal, float deltaTime, float& height) {
    if (timedLerpRatio2 == 0) timedLerpRatio2 = 1 / cameraPingPongMoveTime;
    progress += deltaTime * timedLerpRatio2;
    if (std::fabs(height - goal) > Reach) {
        height += (goal - height) * Engine::Mathf::Clamp01(progress);
        return false;
    }
    height = goal;
    timedLerpRatio2 = 0;
    return true;
}

void CameraBobber::Step(float deltaTime) {
    BobFactor = BobFactor2;
    movementAxis = BobberParams.axisBob;
    bobbingSpeed = BobFactor * BobberParams.speed;
    bobbingAmount = BobberParams.amount * BobFactor;
    destCameraVerticalPosition = midpointYOriginal + BobFactor * BobberParams.amount.y;

    Engine::Vector3 local = transform().localPosition();
    if (j < 1) {
        // When the rise ends, the return leg already takes its first step below in the same call.
        if (Leg(j, destCameraVerticalPosition, deltaTime, local.y)) {
            j = 1;
            n = 0;
        }
        // A running leg owns the height, so the sway is limited to the sideways axis.
        movementAxis = BobbingAxis::X;
    }
    if (n < 1) {
        if (Leg(n, midpointYOriginal, deltaTime, local.y)) {
            n = 1;
            midpointY = midpointYOriginal;
            j = 0;
        }
        movementAxis = BobbingAxis::X;
    }

    auto advance = [&] {
        timer += bobbingSpeed * deltaTime;
        if (timer >= TwoPi) timer = std::fmod(timer, TwoPi);
    };
    switch (movementAxis) {
        case BobbingAxis::X:
            local.x = midpointX + std::sin(timer) * bobbingAmount.x;
            advance();
            break;
        case BobbingAxis::Y:
            local.y = midpointY + bobbingAmount.y * std::sin(2 * timer);
            advance();
            break;
        case BobbingAxis::XY:
            local.x = midpointX + std::sin(timer) * bobbingAmount.x;
            advance();
            // The doubled angle gives two vertical swings for one sideways cycle.
            local.y = midpointY + bobbingAmount.y * std::sin(2 * timer);
            break;
    }
    transform().SetLocalPosition(local);

    const float phase = RollBobTimer;
    RollBobTimer += BobberParams.cameraRoll.rollSpeed * BobFactor * deltaTime;
    if (RollBobTimer > TwoPi) RollBobTimer -= TwoPi;
    Engine::Vector3 euler = Engine::Rotation::ToEuler(transform().localRotation());
    transform().SetLocalRotation(
        Engine::Rotation::Euler(euler.x, 0, BobFactor * BobberParams.cameraRoll.rollAngle * std::sin(phase)));
}

void CameraBobber::CancelAnyCameraMovement() {
    Engine::Vector3 local = transform().localPosition();
    transform().SetLocalPosition({midpointXOriginal, midpointYOriginal, local.z});
    // With both at 1 neither leg runs, and Step follows the authored axis again.
    j = n = 1;
    timedLerpRatio2 = 0;
    midpointX = midpointXOriginal;
    midpointY = midpointYOriginal;
}

}  // namespace Classes::Impl::Gameplay
