#pragma once
// One sample of a recorded run: the character's pose and camera at one rendered frame.
#include "engine/Math.h"
#include "gameplay/CameraBobberParams.h"
#include "gameplay/CameraNoiseParams.h"

namespace Classes::Impl::Gameplay {

struct RecordFrame {
    /// Position in the timeline's frame list; -1 for the live working frame, which is never stored.
    int Index = -1;
    /// Run-clock seconds at which the frame was sampled.
    float Time = 0;
    /// The character motor's world position.
    Engine::Vector3 Position{0, 0, 0};
    /// The character body's rotation (a pure yaw when recorded).
    Engine::Quaternion Rotation = Engine::QuatIdentity();
    /// World rotation of the camera pivot (pitch and yaw, no roll).
    Engine::Quaternion CameraRotation = Engine::QuatIdentity();
    /// Local position of the camera pivot under the character (applied from timeline version 1).
    Engine::Vector3 CameraOffset{0, 0, 0};
    /// Camera roll in degrees.
    float CameraDutch = 0;
    CameraBobberParams BobberParams;
    /// Applied from timeline version 2.
    CameraNoiseParams NoiseParams;
};

}  // namespace Classes::Impl::Gameplay
