/*
 * Plays a shake, a sound and a haptic pulse together, skipping each part that is switched off or
 * has no target.
 */
#include "engine/FeedbackPlayer.h"

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine {

// These names are the keys under which visitors know the fields, so renaming one breaks authored
// files that use it.
void FeedbackPlayer::Visit(FieldVisitor& v) {
    v("Shaker", Shaker);
    v("ShakeAmplitude", ShakeAmplitude);
    v("ShakeFrequency", ShakeFrequency);
    v("ShakeDuration", ShakeDuration);
    v("ShakeFadeOut", ShakeFadeOut);
    v("Audio", Audio);
    v("HapticDuration", HapticDuration);
    v("HapticStrength", HapticStrength);
}

// The component's own shaker wins; otherwise the result is null when no camera is live or the live
// one has no shaker.
CameraShaker* FeedbackPlayer::TargetShaker() const {
    if (CameraShaker* own = Shaker.Get()) return own;
    VirtualCamera* live = VirtualCamera::Live();
    return live ? live->gameObject().GetComponent<CameraShaker>() : nullptr;
}

void FeedbackPlayer::Play() {
    if (ShakeAmplitude > 0)
        if (CameraShaker* shaker = TargetShaker()) shaker->Shake(ShakeAmplitude, ShakeFrequency, ShakeDuration, ShakeFadeOut);
    if (AudioSource* audio = Audio.Get()) audio->Play();
    if (HapticDuration > 0 && HapticStrength > 0)
        if (IHaptics* haptics = Haptics::Current()) haptics->Pulse(HapticDuration, HapticStrength);
}

}  // namespace Engine
