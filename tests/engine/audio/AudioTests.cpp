/*
 * Generated tones are played through audio sources and checked in two ways. Tests on the plain
 * fixture open no device and look at play state, position and voice count as the runtime is
 * stepped. The loopback tests install a service whose output can be rendered into memory, then
 * measure its pitch by zero crossings and its loudness by RMS. There a change to a source or mixer
 * group is followed by a step and only then by a render, since the measurement has to see the new
 * setting.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {
namespace {

using Engine::AudioClip;
using Engine::AudioSource;

// Mono sine with a peak of 0.5, so its RMS at full volume is about 0.35. The loudness limits in
// the loopback tests are chosen against that level.
std::shared_ptr<AudioClip> Tone(float hz, float seconds, int rate = 48000) {
    std::vector<float> samples(size_t(seconds * float(rate)));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(2 * Engine::Mathf::PI * hz * float(i) / float(rate));
    return AudioClip::FromSamples(std::move(samples), 1, rate);
}

class AudioTest : public RuntimeFixture {
protected:
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* s = Create("Source")->AddComponent<AudioSource>();
        // Playback must start only where a test asks for it, or times and voice counts would be
        // off.
        s->PlayOnAwake = false;
        s->Clip = std::move(clip);
        return s;
    }
};

// ---- timing on the null device (headless) ----------------------------------------------------

TEST_F(AudioTest, HeadlessRunsOpenNoDeviceButKeepTime) {
    auto* s = Source(Tone(440, 2));
    s->Pitch = 2;
    s->Play();
    EXPECT_EQ(Engine::AudioService::Get().Device(), Engine::AudioDevice::None);
    EXPECT_TRUE(s->isPlaying());
    StepSeconds(0.5f);
    EXPECT_NEAR(s->time(), 1.0f, 0.05f);  // twice as fast
    StepSeconds(0.6f);
    EXPECT_FALSE(s->isPlaying());  // the 2 s clip ended after 1 s
}

TEST_F(AudioTest, DelayedPlayWaitsOnRealTimeAndLoopsWrap) {
    auto* s = Source(Tone(440, 1));
    s->Loop = true;
    s->PlayDelayed(0.5f);
    runtime().GetClock().SetTimeScale(0.1f);  // the delay is real time, not game time
    StepSeconds(0.4f);
    // A source waiting out its delay already counts as playing, with its position held at 0.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    StepSeconds(0.35f);
    // 0.75 s have passed since the call, 0.5 s of them delay, which leaves 0.25 s. One more second
    // is exactly one loop of the clip and lands on 0.25 again.
    EXPECT_NEAR(s->time(), 0.25f, 0.03f);
    StepSeconds(1.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 0.05f);  // wrapped
    s->SetTime(0.9f);
    EXPECT_NEAR(s->time(), 0.9f, 1e-4f);
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    auto* held = Source(Tone(440, 3));
    auto* free = Source(Tone(440, 3));
    free->IgnoreListenerPause = true;
    held->Play();
    free->Play();
    // The listener's pause is a static switch over all sources, so it is released again before the
    // source's own Pause is tried.
    Engine::AudioListener::SetPause(true);
    StepSeconds(0.5f);
    EXPECT_NEAR(held->time(), 0, 0.02f);
    EXPECT_NEAR(free->time(), 0.5f, 0.03f);
    Engine::AudioListener::SetPause(false);
    StepSeconds(0.5f);
    EXPECT_NEAR(held->time(), 0.5f, 0.03f);
    held->Pause();
    EXPECT_FALSE(held->isPlaying());
    StepSeconds(0.5f);
    // The position is kept while paused, and UnPause resumes the same voice instead of starting
    // over.
    EXPECT_NEAR(held->time(), 0.5f, 0.03f);
    held->UnPause();
    EXPECT_TRUE(held->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndStopStopsThem) {
    auto* s = Source(Tone(440, 1));
    s->Play();
    s->PlayOneShot(Tone(220, 1));
    s->PlayOneShot(Tone(330, 1));
    // One main voice plus two one-shots. Play reuses the main voice, so the count stays at 3,
    // while Stop ends the one-shots as well.
    EXPECT_EQ(Engine::AudioService::Get().VoiceCount(), 3u);
    s->Play();  // restarts the main voice only
    EXPECT_EQ(Engine::AudioService::Get().VoiceCount(), 3u);
    s->Stop();
    EXPECT_EQ(Engine::AudioService::Get().VoiceCount(), 0u);
    // No source of the test's own is involved here; the 0.2 s voice has to disappear by itself
    // once it has ended.
    AudioSource::PlayClipAtPoint(Tone(440, 0.2f), {1, 2, 3});
    StepSeconds(0.3f);
    EXPECT_EQ(Engine::AudioService::Get().VoiceCount(), 0u);
}

TEST_F(AudioTest, ClipsLoadWhenFirstPlayedAndBrokenFilesAreSilent) {
    auto dir = std::filesystem::temp_directory_path() / "railshot-audio-test";
    std::filesystem::create_directories(dir);
    auto wav = dir / "tone.wav";
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(wav.string().c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    // Half a second at 22050 Hz, which is the length and rate the clip must report after decoding.
    std::vector<float> samples(22050 / 2, 0.25f);
    sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
    sf_close(f);

    auto clip = AudioClip::FromFile(wav.string());
    EXPECT_EQ(clip->LoadState(), Engine::AudioDataLoadState::Unloaded);
    auto* s = Source(clip);
    s->Play();
    // Play decodes the file before it returns, so the state is already Loaded without a step.
    EXPECT_EQ(clip->LoadState(), Engine::AudioDataLoadState::Loaded);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f);
    EXPECT_EQ(clip->Frequency(), 22050);

    // Decoded on a worker thread: loading until the first play takes the samples.
    auto early = AudioClip::FromFile(wav.string());
    early->LoadAudioDataInBackground();
    EXPECT_EQ(early->LoadState(), Engine::AudioDataLoadState::Loading);
    s->Clip = early;
    s->Play();
    EXPECT_EQ(early->LoadState(), Engine::AudioDataLoadState::Loaded);
    EXPECT_EQ(early->Samples(), clip->Samples());

    std::filesystem::path broken = dir / "broken.ogg";
    { std::ofstream(broken) << "not a sound"; }
    // Four cases: a file that is not a sound and one that does not exist, each decoded on play and
    // on the worker thread.
    for (bool background : {false, true})
        for (auto file : {broken, dir / "missing.wav"}) {
            SCOPED_TRACE(background ? "decoded in the background" : "decoded on play");
            // Each file name comes up in both passes, so old messages must go before counting.
            log().Clear();
            auto bad = AudioClip::FromFile(file.string());
            if (background) bad->LoadAudioDataInBackground();
            s->Clip = bad;
            s->Play();
            // A second Play must not try and report again: the clip stays Failed and the log holds
            // one error for the file.
            s->Play();
            EXPECT_EQ(bad->LoadState(), Engine::AudioDataLoadState::Failed);
            Step(1);
            EXPECT_FALSE(s->isPlaying());
            EXPECT_EQ(log().Count(Engine::LogLevel::Error, file.filename().string()), 1);
        }
    std::filesystem::remove_all(dir);
}

// ---- what the device plays (loopback) -------------------------------------------------------

class LoopbackTest : public AudioTest {
protected:
    void SetUp() override {
        // The runtime owns the service; audio only points to it. Where no loopback device can be
        // opened the tests are skipped, not failed.
        audio = &runtime().AddService(std::make_unique<Engine::AudioService>(runtime(), Engine::AudioDevice::Loopback));
        if (audio->Device() != Engine::AudioDevice::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
    }
    /// Left channel of the next `seconds` of output.
    std::vector<float> Render(float seconds) {
        auto stereo = audio->RenderSamples(int(seconds * Engine::AudioService::LoopbackRate));
        std::vector<float> left;
        // Output is interleaved left, right, so the even indices are the left channel.
        for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
        return left;
    }
    // A sine changes sign twice per cycle. 500 Hz over 0.5 s gives about 500 crossings, and 500 /
    // 2 / 0.5 s = 500 Hz. The input must not be empty, as its duration is a divisor.
    static float Frequency(const std::vector<float>& s) {
        int crossings = 0;
        for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
        return float(crossings) / 2 / (float(s.size()) / Engine::AudioService::LoopbackRate);
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float x : s) sum += double(x) * x;
        // The lower bound of 1 makes empty input give 0 instead of dividing by zero.
        return float(std::sqrt(sum / double(std::max<size_t>(1, s.size()))));
    }
    Engine::AudioService* audio = nullptr;
};

TEST_F(LoopbackTest, PitchScalesTheFrequency) {
    auto* s = Source(Tone(500, 2));
    s->Play();
    Step(1);
    EXPECT_NEAR(Frequency(Render(0.5f)), 500, 10);
    s->Pitch = 2;
    Step(1);
    // Thrown away so that the moment of the change is not part of the measurement. The mute and
    // cutoff tests do the same.
    Render(0.02f);
    EXPECT_NEAR(Frequency(Render(0.3f)), 1000, 20);
}

TEST_F(LoopbackTest, DelayedPlayIsSilentUntilItsTime) {
    auto* s = Source(Tone(500, 2));
    s->PlayDelayed(0.5f);
    Step(1);
    EXPECT_LT(Rms(Render(0.1f)), 1e-4f);
    StepSeconds(0.5f);
    EXPECT_GT(Rms(Render(0.1f)), 0.05f);
    s->Mute = true;
    Step(1);
    Render(0.02f);
    EXPECT_LT(Rms(Render(0.1f)), 1e-3f);
}

TEST_F(LoopbackTest, MixerCutoffFiltersHighFrequencies) {
    auto group = std::make_shared<Engine::AudioMixerGroup>();
    auto* s = Source(Tone(9000, 3));
    s->Loop = true;
    s->OutputAudioMixerGroup = group;
    s->Play();
    Step(1);
    float open = Rms(Render(0.3f));
    EXPECT_TRUE(group->SetFloat("Cutoff", 1000));
    // Setting a parameter the group does not know returns false instead of adding it.
    EXPECT_FALSE(group->SetFloat("Resonance", 1));
    float value = 0;
    EXPECT_TRUE(group->GetFloat("Cutoff", value));
    EXPECT_EQ(value, 1000);
    Step(1);
    Render(0.05f);
    float filtered = Rms(Render(0.3f));
    // Makes sure the unfiltered tone was really audible; otherwise silence could decide the
    // comparison below.
    EXPECT_GT(open, 0.2f);
    EXPECT_LT(filtered, open * 0.3f);
    // 0.7071 is 1 / sqrt(2), the gain at which half the power is left.
    EXPECT_NEAR(Engine::AudioMixerGroup::HighFrequencyGain(5000), 0.7071f, 1e-3f);
}

}  // namespace
}  // namespace Railshot::Testing
