#pragma once
// Sways the player's head while it moves: a sideways sine sway, an endless up-and-down swing
// and a slight roll, from the bobbing parameters the player hands it every frame. Moves the
// local position and rotation of its own object (under the camera pivot), on scaled time.
#include "engine/Component.h"
#include "gameplay/CameraBobberParams.h"

namespace Classes::Impl::Gameplay {

class CameraBobber final : public Engine::Component {
    RAILSHOT_TYPE(CameraBobber, "Classes.Impl.Gameplay.CameraBobber")

public:
    using CameraBobberParams = Gameplay::CameraBobberParams;
    using BobbingAxis = Gameplay::BobbingAxis;

    static constexpr int ExecutionOrder = 100;  // after the player's frame in LateUpdate

    CameraBobberParams BobberParams;
    float BobFactor = 1;
    /// The authored strength, copied to BobFactor every frame.
    float BobFactor2 = 1;

    /// Back to the starting midpoints; both swing legs stop.
    void CancelAnyCameraMovement();
    void SetMidpoint(float y) { midpointY = y; }
    void SetMidpointX(float x) { midpointX = x; }
    void ResetMidpoint() { midpointY = midpointYOriginal; }

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    /// One bobbing step of `deltaTime` seconds (LateUpdate uses the scaled frame time).
    void Step(float deltaTime);

private:
    /// Moves the local height toward `goal`; returns true when the leg ended there.
    bool Leg(float& progress, float goal, float deltaTime, float& height);

    BobbingAxis movementAxis = BobbingAxis::X;
    float bobbingSpeed = 0;
    Engine::Vector2 bobbingAmount{0, 0};
    float midpointX = 0, midpointY = 0;
    float midpointXOriginal = 0, midpointYOriginal = 0;
    float timer = 0;
    float cameraPingPongMoveTime = 1;
    float destCameraVerticalPosition = 0;
    float j = 1, n = 1;
    float timedLerpRatio2 = 0;
    float RollBobTimer = 0;
};

}  // namespace Classes::Impl::Gameplay
