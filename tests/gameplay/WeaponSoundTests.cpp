// The weapon sounds: a shot plays the weapon's fire sound (or one of its random list) from the
// start on the weapon source, with the weapon's volume and pitch from the next frame on and the
// pitch following the time scale; showing a weapon plays its show sound once; the user's sound
// switch holds the listener; and a shipped shot is audible on the loopback device.
#include <cmath>
#include <set>

#include "core/UserSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Player.h"
#include "gameplay/WeaponFixture.h"
#include "presentation/Sfx.h"

using namespace Classes::Impl::Gameplay;
using Classes::Impl::Presentation::Sfx;
using GameplayTests::MapTimeScale;

namespace {

std::shared_ptr<Engine::AudioClip> Tone(float hz, float seconds) {
    constexpr int rate = 22050;
    std::vector<float> samples(size_t(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * Engine::Mathf::PI * hz * float(i) / rate);
    return Engine::AudioClip::FromSamples(std::move(samples), 1, rate);
}

class WeaponSoundTest : public GameplayTests::WeaponFireTest {
protected:
    WeaponSoundTest() {
        Engine::GameObject* object = scene->CreateGameObject("Sfx");
        source = object->AddComponent<Engine::AudioSource>();
        source->PlayOnAwake = false;
        sfx = object->AddComponent<Sfx>();
        sfx->WeaponSource = source;
        weapon->FireSound = Tone(300, 2);
        weapon->CanFireAnyTime = true;
        AddWall(8);  // a shot at nothing is no shot
    }
    /// What the per-frame update sets the pitch to: fire speed of the held weapon × time scale ×
    /// the last weapon's pitch factor.
    float ExpectedPitch(float basePitch) const {
        const Weapon* held = Player::IsExist() ? Player::Instance()->GetWeapon() : nullptr;
        return (held ? held->CurrentFireAnimSpeedMlp() : 1.0f) * Engine::Time::timeScale() * basePitch;
    }

    Engine::AudioSource* source = nullptr;
    Sfx* sfx = nullptr;
};

TEST_F(WeaponSoundTest, AShotPlaysTheFireSoundFromItsStartWithTheWeaponsVolumeAndPitch) {
    weapon->FireSoundVolume = 0.4f;
    weapon->FireSoundPitchMlp = 1.5f;
    Tap();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(source->Clip, weapon->FireSound);
    EXPECT_TRUE(source->isPlaying());
    Step();
    EXPECT_FLOAT_EQ(source->Volume, 0.4f);
    EXPECT_FLOAT_EQ(source->Pitch, MapTimeScale * 1.5f);

    StepSeconds(0.5f);
    const float before = source->time();
    ASSERT_GT(before, 0.1f);
    Tap();  // the next shot restarts the sound
    EXPECT_LT(source->time(), before);
    EXPECT_LT(source->time(), 0.05f);
}

TEST_F(WeaponSoundTest, TheShotsValuesTakeEffectFromTheNextFrame) {
    weapon->FireSoundVolume = 0.3f;
    weapon->FireSoundPitchMlp = 2;
    Events::OnFire(weapon, {});
    EXPECT_FLOAT_EQ(source->Volume, 0.7f);  // the values of the weapon before
    EXPECT_FLOAT_EQ(source->Pitch, ExpectedPitch(1));
    EXPECT_FLOAT_EQ(sfx->WeaponFireVolume(), 0.3f);
    EXPECT_FLOAT_EQ(sfx->WeaponFireBasePitch(), 2);
    Step();
    EXPECT_FLOAT_EQ(source->Volume, 0.3f);
    EXPECT_FLOAT_EQ(source->Pitch, ExpectedPitch(2));
}

TEST_F(WeaponSoundTest, ThePitchFollowsSlowMotionWhileTheSoundPlays) {
    weapon->FireSound = Tone(300, 0.8f);
    Tap();
    Step();
    const float normal = source->Pitch;
    EXPECT_FLOAT_EQ(normal, MapTimeScale);
    slowmotion->In(1, "", false);
    StepSeconds(0.5f);
    ASSERT_LT(Engine::Time::timeScale(), MapTimeScale);
    // Lowered by the time scale, raised again by the fire animation's speed-up.
    EXPECT_NEAR(source->Pitch, ExpectedPitch(1), 0.02f);
    EXPECT_LT(source->Pitch, normal);
    // Once the sound has ended the source keeps its last values.
    StepSeconds(2.5f);
    ASSERT_FALSE(source->isPlaying());
    const float last = source->Pitch;
    Engine::Time::SetTimeScale(0.2f);
    Step();
    EXPECT_FLOAT_EQ(source->Pitch, last);
}

TEST_F(WeaponSoundTest, TheClipComesFromTheRandomListWhenTheWeaponAsksForIt) {
    struct Case {
        const char* name;
        bool random;
        size_t listSize;
    };
    for (const Case& c : {Case{"random of three", true, 3}, Case{"list unused", false, 3}, Case{"random, empty", true, 0}}) {
        SCOPED_TRACE(c.name);
        weapon->RandomFireSounds = c.random;
        weapon->RandomFireSoundsList.clear();
        for (size_t i = 0; i < c.listSize; ++i) weapon->RandomFireSoundsList.push_back(Tone(200 + 100 * float(i), 1));
        std::set<Engine::AudioClip*> heard;
        for (int shot = 0; shot < 40; ++shot) {
            Events::OnFire(weapon, {});
            heard.insert(source->Clip.get());
        }
        std::set<Engine::AudioClip*> expected{nullptr};
        if (!c.random) {
            expected = {weapon->FireSound.get()};
        } else if (c.listSize > 0) {
            expected.clear();
            for (const auto& clip : weapon->RandomFireSoundsList) expected.insert(clip.get());
        }
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(source->isPlaying(), source->Clip != nullptr);
    }
}

TEST_F(WeaponSoundTest, ShowingAWeaponPlaysItsShowSoundOnce) {
    Engine::AudioService& audio = Engine::AudioService::Get();
    const size_t voices = audio.VoiceCount();
    weapon->SetTrigger(WeaponTriggers::Show);
    EXPECT_EQ(audio.VoiceCount(), voices);  // no show sound, nothing plays
    weapon->ShowSound = Tone(600, 0.3f);
    weapon->SetTrigger(WeaponTriggers::Hide);
    weapon->SetTrigger(WeaponTriggers::Inspect);
    EXPECT_EQ(audio.VoiceCount(), voices);
    weapon->SetTrigger(WeaponTriggers::Show);
    EXPECT_EQ(audio.VoiceCount(), voices + 1);
    EXPECT_FALSE(source->isPlaying());  // not on the fire source
    StepSeconds(0.5f);
    EXPECT_EQ(audio.VoiceCount(), voices);  // a one-shot, gone when done
}

TEST_F(WeaponSoundTest, TheSoundSwitchHoldsTheListener) {
    Classes::Core::UserSettings::SetSoundEnabled(false);
    Step();
    EXPECT_TRUE(Engine::AudioListener::pause());
    Tap();
    StepSeconds(0.3f);
    EXPECT_NEAR(source->time(), 0, 0.02f);  // held
    Classes::Core::UserSettings::SetSoundEnabled(true);
    Step();
    EXPECT_FALSE(Engine::AudioListener::pause());
    StepSeconds(0.3f);
    EXPECT_GT(source->time(), 0.1f);
}

TEST_F(WeaponSoundTest, NoSoundAfterTheComponentIsGone) {
    Engine::Destroy(&sfx->gameObject());
    Step();
    Events::OnFire(weapon, {});  // must not reach the destroyed component
    weapon->ShowSound = Tone(600, 0.3f);
    const size_t voices = Engine::AudioService::Get().VoiceCount();
    weapon->SetTrigger(WeaponTriggers::Show);
    EXPECT_EQ(Engine::AudioService::Get().VoiceCount(), voices);
}

// ---- what the device plays ------------------------------------------------------------------

float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return float(std::sqrt(sum / double(std::max<size_t>(1, s.size()))));
}

/// The device must be the runtime's first audio service, so this starts from a bare runtime: the
/// weapon sounds, their source and a weapon, no level.
class WeaponSoundLoopbackTest : public GameplayTests::GameFixture {
protected:
    void SetUp() override {
        StartRuntime();
        audio = &runtime->AddService(std::make_unique<Engine::AudioService>(*runtime, Engine::AudioDevice::Loopback));
        if (audio->Device() != Engine::AudioDevice::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
        Engine::GameObject* object = scene->CreateGameObject("Sfx");
        source = object->AddComponent<Engine::AudioSource>();
        source->PlayOnAwake = false;
        object->AddComponent<Sfx>()->WeaponSource = source;
        weapon = scene->CreateGameObject("Weapon")->AddComponent<Weapon>();
        Step();
    }
    std::vector<float> Render(float seconds) { return audio->RenderSamples(int(seconds * Engine::AudioService::LoopbackRate)); }
    Engine::AudioService* audio = nullptr;
    Engine::AudioSource* source = nullptr;
    Weapon* weapon = nullptr;
};

TEST_F(WeaponSoundLoopbackTest, EveryShippedWeaponsShotIsHeardAndThenFades) {
    for (const char* name : {"Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun"}) {
        SCOPED_TRACE(name);
        auto prefab = Engine::Resources(Engine::Resources::DefaultContentDirectory())
                          .LoadPrefab(std::string("Weapons/") + name + "/" + name);
        ASSERT_TRUE(prefab);
        const Weapon* shipped = prefab->GetComponent<Weapon>();
        ASSERT_NE(shipped, nullptr);
        // The clip's file is relative to the shipped content, not this test's folder.
        weapon->FireSound = Engine::AudioClip::FromFile(
            (Engine::Resources::DefaultContentDirectory() / shipped->FireSound->File).string());
        weapon->FireSoundVolume = shipped->FireSoundVolume;
        Step();
        Render(0.05f);
        EXPECT_LT(Rms(Render(0.05f)), 1e-4f) << "silent before the shot";
        Events::OnFire(weapon, {});
        Step();
        EXPECT_GT(Rms(Render(0.08f)), 0.02f);
        StepSeconds(1.2f);
        Render(0.05f);
        EXPECT_LT(Rms(Render(0.05f)), 1e-4f) << "silent after the sound";
    }
}

}  // namespace
