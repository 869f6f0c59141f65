#pragma once
// Shakes a virtual camera through its noise channel: a shake raises the amplitude and
// frequency gains, holds them, then fades back to the idle gains (which game code keeps
// current while no shake runs). Sits on the virtual camera's object.
#include "engine/Component.h"

namespace Engine {

class VirtualCamera;

class CameraShaker final : public Component {
    RAILSHOT_TYPE(CameraShaker, "Engine.CameraShaker")

public:
    float IdleAmplitude = 0;
    float IdleFrequency = 1;
    bool IgnoreTimeScale = false;

    void Visit(FieldVisitor& v) override {
        v("IdleAmplitude", IdleAmplitude);
        v("IdleFrequency", IdleFrequency);
        v("IgnoreTimeScale", IgnoreTimeScale);
    }

    /// Gains rise to (amplitude, frequency) at once, stay for `duration` seconds, then return
    /// to idle over `fadeOut` seconds. A stronger shake replaces a weaker running one.
    void Shake(float amplitude, float frequency, float duration, float fadeOut = 0.25f);
    void StopShake();
    bool IsShaking() const { return remaining > 0 || fading > 0; }

    void LateUpdate() override;

private:
    void Apply(float weight);
    float amplitude = 0, frequency = 1;
    float remaining = 0, fading = 0, fadeTime = 0;
};

}  // namespace Engine
