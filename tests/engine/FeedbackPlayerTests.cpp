/*
 * Plays shake, sound and haptic pulse through one FeedbackPlayer and checks what each receiver
 * got. The haptics double records pulses in a vector instead of driving a motor, and the fixture
 * installs it as the process-wide current haptics for the length of a test. Cameras are built with
 * a priority, so a test can tell the shaker a player was given from the one on the live camera.
 */
#include "engine/FeedbackPlayer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Haptics.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"
#include "support/RuntimeFixture.h"

namespace {

using Engine::CameraShaker;
using Engine::FeedbackPlayer;

class RecordingHaptics final : public Engine::IHaptics {
public:
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void Pulse(float duration, float strength) override { pulses.emplace_back(duration, strength); }
    std::vector<std::pair<float, float>> pulses;
};

class FeedbackPlayerTest : public Railshot::Testing::RuntimeFixture {
protected:
    // The old pointer is saved before the swap, and the destructor puts it back before the haptics
    // member dies, so the global never points at a destroyed recorder.
    FeedbackPlayerTest() : previous(Engine::Haptics::Current()) { Engine::Haptics::SetCurrent(&haptics); }
    ~FeedbackPlayerTest() override { Engine::Haptics::SetCurrent(previous); }

    CameraShaker* MakeCamera(const char* name, int priority) {
        Engine::GameObject* go = Create(name);
        go->AddComponent<Engine::VirtualCamera>()->Priority = priority;
        return go->AddComponent<CameraShaker>();
    }

    RecordingHaptics haptics;
    Engine::IHaptics* previous;
};

TEST_F(FeedbackPlayerTest, PlaysTheShakeTheSoundAndThePulse) {
    CameraShaker* own = MakeCamera("Own", 0);
    CameraShaker* live = MakeCamera("Live", 10);
    auto* feedback = Create("Feedback")->AddComponent<FeedbackPlayer>();
    auto* audio = feedback->gameObject().AddComponent<Engine::AudioSource>();
    audio->PlayOnAwake = false;
    // 4410 mono samples at 44100 Hz make 0.1 s of silence, enough for isPlaying to be true right
    // after Play.
    audio->Clip = Engine::AudioClip::FromSamples(std::vector<float>(4410, 0.0f), 1, 44100);
    feedback->Shaker = own;
    feedback->ShakeAmplitude = 2;
    feedback->ShakeFrequency = 3;
    feedback->Audio = audio;
    feedback->HapticDuration = 0.1f;
    feedback->HapticStrength = 0.7f;
    feedback->Play();
    EXPECT_TRUE(own->IsShaking());
    EXPECT_FLOAT_EQ(own->GetComponent<Engine::VirtualCamera>()->Noise.AmplitudeGain, 2);
    // Priority 10 makes this camera the live one, yet an assigned Shaker wins over it.
    EXPECT_FALSE(live->IsShaking());
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(haptics.pulses, (std::vector<std::pair<float, float>>{{0.1f, 0.7f}}));
    StepSeconds(0.6f);
    EXPECT_FALSE(own->IsShaking());
}

TEST_F(FeedbackPlayerTest, WithoutAShakerItShakesTheLiveCameraAndZeroAmountsPlayNothing) {
    CameraShaker* other = MakeCamera("Other", 0);
    CameraShaker* live = MakeCamera("Live", 10);
    auto* feedback = Create("Feedback")->AddComponent<FeedbackPlayer>();
    // Nothing has been set yet, so this call covers the default amounts.
    feedback->Play();
    EXPECT_FALSE(live->IsShaking());
    EXPECT_TRUE(haptics.pulses.empty());
    feedback->ShakeAmplitude = 1;
    feedback->HapticStrength = 1;  // no duration: no pulse
    feedback->Play();
    EXPECT_TRUE(live->IsShaking());
    EXPECT_FALSE(other->IsShaking());
    EXPECT_TRUE(haptics.pulses.empty());
}

}  // namespace
