/*
 * Lists the bobbing parameters for visitors and eases one set toward another. The smoothing keeps
 * its velocities in the set being moved, so the same object must be used from frame to frame.
 */
#include "gameplay/CameraBobberParams.h"

#include "engine/Clock.h"

namespace Classes::Impl::Gameplay {

void CameraBobberParams::CameraBobberRollZParams::Visit(Engine::FieldVisitor& v) {
    v("isCameraRolling", isCameraRolling);
    v("rollSpeed", rollSpeed);
    v("rollAngle", rollAngle);
}

void CameraBobberParams::SmoothDamp(const CameraBobberParams& target) { SmoothDamp(target, Engine::Time::deltaTime()); }

void CameraBobberParams::SmoothDamp(const CameraBobberParams& target, float deltaTime) {
    speed = Engine::Mathf::SmoothDamp(speed, target.speed, speedVelocity, SmoothTime, deltaTime);
    // The two amounts travel as a vector with z at 0, so both axes share one smoothing call and
    // one velocity.
    Engine::Vector3 smoothed = Engine::Mathf::SmoothDamp({amount.x, amount.y, 0}, {target.amount.x, target.amount.y, 0},
                                                         amountVelocity, SmoothTime, deltaTime);
    amount = {smoothed.x, smoothed.y};
}

void CameraBobberParams::Visit(Engine::FieldVisitor& v) {
    v("axisBob", axisBob);
    v("speed", speed);
    v("amount", amount);
    v("cameraRoll", cameraRoll);
}

}  // namespace Classes::Impl::Gameplay
