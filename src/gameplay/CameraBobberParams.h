#pragma once
// Head-bob parameters: the set in force is stored in every frame of a recorded run and handed
// to the camera bobber. `CameraBobber::CameraBobberParams` names this type.
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

enum class BobbingAxis { X = 0, Y = 1, XY = 2 };

struct CameraBobberParams {
    struct CameraBobberRollZParams {
        bool isCameraRolling = false;
        float rollSpeed = 4.7f;
        float rollAngle = 0.25f;

        void Visit(Engine::FieldVisitor& v);
    };

    static constexpr float SmoothTime = 0.2f;

    BobbingAxis axisBob = BobbingAxis::XY;
    float speed = 4;
    Engine::Vector2 amount{0.08f, 0.1f};
    CameraBobberRollZParams cameraRoll;

    /// Moves speed and amount toward the target's with the shared critically damped smoothing
    /// (0.2 s, no maximum speed) over the scaled frame time; the axes and the roll set stay.
    void SmoothDamp(const CameraBobberParams& target);
    void SmoothDamp(const CameraBobberParams& target, float deltaTime);

    void Visit(Engine::FieldVisitor& v);

private:
    // Smoothing state; not part of a stored run.
    float speedVelocity = 0;
    Engine::Vector3 amountVelocity{0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::BobbingAxis, "X", "Y", "XY");
