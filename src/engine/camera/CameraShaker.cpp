/*
 * Drives the camera's noise gains from two countdowns, a hold and then a fade. Shake and StopShake
 * set the countdowns and apply the gains at once; LateUpdate runs them down. Once both are at
 * zero, LateUpdate leaves the gains alone.
 */
#include "engine/camera/CameraShaker.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine {

void CameraShaker::Shake(float amp, float freq, float duration, float fadeOut) {
    // The test uses the running shake's full amplitude, even while it fades; an equal one restarts
    // it.
    if (IsShaking() && amp < amplitude) return;
    amplitude = amp;
    frequency = freq;
    remaining = std::max(0.0f, duration);
    fadeTime = fading = std::max(0.0f, fadeOut);
    if (remaining == 0 && fading == 0) return;
    Apply(1);
}

void CameraShaker::StopShake() {
    remaining = fading = 0;
    Apply(0);
}

void CameraShaker::Apply(float weight) {
    VirtualCamera* camera = GetComponent<VirtualCamera>();
    if (!camera) return;
    camera->Noise.AmplitudeGain = Mathf::Lerp(IdleAmplitude, amplitude, weight);
    camera->Noise.FrequencyGain = Mathf::Lerp(IdleFrequency, frequency, weight);
}

void CameraShaker::LateUpdate() {
    if (!IsShaking()) return;
    float dt = IgnoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (remaining > 0) {
        remaining -= dt;
        if (remaining > 0) return Apply(1);
        // Time left over from the hold goes to the fade: with 0.01 s left, a 0.03 s frame fades by
        // 0.02 s.
        dt = -remaining;
        remaining = 0;
    }
    fading -= dt;
    if (fading <= 0) {
        fading = 0;
        Apply(0);
    } else {
        Apply(fadeTime > 0 ? fading / fadeTime : 0);
    }
}

}  // namespace Engine
