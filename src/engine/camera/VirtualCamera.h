#pragma once
// A virtual camera: a pose (its object's transform), a lens (field of view, clip planes, roll
// called dutch) and a noise channel (smooth Perlin shake of position and rotation, scaled by an
// amplitude gain and sped up by a frequency gain). The camera brain makes the real camera
// follow the live one: the enabled virtual camera of highest priority, the most recently
// enabled among equals.
#include <cstdint>

#include "engine/Component.h"
#include "engine/camera/CameraState.h"

namespace Engine {

struct CameraNoise {
    float AmplitudeGain = 0;
    float FrequencyGain = 1;
    Vector3 PositionAmplitude{0, 0, 0};      // units at gain 1
    Vector3 RotationAmplitude{1, 1, 0.5f};   // degrees at gain 1 (pitch, yaw, roll)
    float Frequency = 0.5f;                  // noise cycles per second at gain 1

    void Visit(FieldVisitor& v) {
        v("AmplitudeGain", AmplitudeGain);
        v("FrequencyGain", FrequencyGain);
        v("PositionAmplitude", PositionAmplitude);
        v("RotationAmplitude", RotationAmplitude);
        v("Frequency", Frequency);
    }
};

class VirtualCamera final : public Component {
    RAILSHOT_TYPE(VirtualCamera, "Engine.VirtualCamera")

public:
    int Priority = 10;
    float FieldOfView = 60;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    float Dutch = 0;  // roll, degrees
    CameraNoise Noise;
    /// False makes the brain cut to this camera instead of blending, and restarts its noise.
    bool PreviousStateIsValid = true;

    void Visit(FieldVisitor& v) override;

    /// The state this camera asks for now (noise included).
    CameraState State() const;
    /// Advances the noise by `deltaTime` seconds.
    void UpdateNoise(float deltaTime);
    /// Noise offsets now: position (world units, camera space) and rotation (degrees).
    void NoiseOffsets(Vector3& position, Vector3& rotation) const;

    /// The live camera of the loaded scenes, or null.
    static VirtualCamera* Live();
    uint64_t ActivationOrder() const { return activation; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float noiseTime = 0;
    float noiseSeed = 0;
    uint64_t activation = 0;
};

}  // namespace Engine
