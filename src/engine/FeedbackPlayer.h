#pragma once
// A one-call bundle of feedback for a game moment (a jump, a landing, a kick): a camera shake,
// a sound and a haptic pulse, each optional. Without a shaker of its own it shakes the live
// virtual camera's shaker.
#include "engine/Component.h"

namespace Engine {

class AudioSource;
class CameraShaker;

class FeedbackPlayer final : public Component {
    RAILSHOT_TYPE(FeedbackPlayer, "Engine.FeedbackPlayer")

public:
    Ref<CameraShaker> Shaker;
    /// No shake when 0.
    float ShakeAmplitude = 0;
    float ShakeFrequency = 1;
    float ShakeDuration = 0.2f;
    float ShakeFadeOut = 0.25f;
    Ref<AudioSource> Audio;
    /// No pulse when either is 0.
    float HapticDuration = 0;
    float HapticStrength = 0;

    void Play();

    void Visit(FieldVisitor& v) override;

private:
    CameraShaker* TargetShaker() const;
};

}  // namespace Engine
