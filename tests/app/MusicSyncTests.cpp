// Listening to the level music on a loopback device while the test-lab driver plays the first
// level: the track's first strong beat is heard when the run reaches its first kick, and in the
// slow motion that follows the music goes through the slow-motion filter, whose cutoff follows
// the time scale down and back up.
#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/Clock.h"
#include "engine/Find.h"
#include "engine/Math.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/maps/Map.h"
#include "presentation/MusicInfo.h"
#include "presentation/Sfx.h"

using namespace Classes::Impl;
using Gameplay::Events;

namespace {

constexpr int Rate = Engine::AudioService::LoopbackRate;
constexpr int SamplesPerFrame = Rate / 60;  // what one frame renders: the test's audio buffer

float FirstKickTime(const Gameplay::RecordAsset& run) {
    for (const auto& e : run.Timeline.Events)
        if (e.Type == Gameplay::RecordEventType::Kick) return e.Time;
    return 0;
}

class MusicSyncTest : public AppTests::SessionFixture {
protected:
    ~MusicSyncTest() override {
        Events::MapWasLoaded.Remove(this);
        Events::PlaybackStarted.Remove(this);
    }

    void StartLevel() {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        Start(commandLine, [this](Engine::Runtime& runtime) {
            audio = &runtime.AddService(std::make_unique<Engine::AudioService>(runtime, Engine::AudioDevice::Loopback));
            return true;
        });
        Events::MapWasLoaded.Add(this, [this] { OnMapWasLoaded(); });
        Events::PlaybackStarted.Add(this, [this] { playbackStart = Engine::Time::unscaledTime(); });
    }
    /// The run reaches its first kick at normal speed: the slow-motion phases before it are left
    /// out, so the run's clock and the music's keep the same pace until then.
    void OnMapWasLoaded() {
        auto* playback = Gameplay::Player::Instance()->PlaybackController();
        ASSERT_TRUE(playback && playback->RecordAsset);
        auto& events = playback->RecordAsset->Timeline.Events;
        kickTime = FirstKickTime(*playback->RecordAsset);
        std::erase_if(events, [this](const Gameplay::RecordEvent& e) {
            return e.Time < kickTime && (e.Type == Gameplay::RecordEventType::SlowMotionIn ||
                                         e.Type == Gameplay::RecordEventType::SlowMotionOut);
        });
    }
    /// One frame, then the samples the device plays during it; only the music is heard.
    void Frame() {
        session->Frame();
        const Engine::AudioSource* music = Presentation::Sfx::Instance()->MusicSource.Get();
        for (Engine::AudioSource* s : Engine::FindObjectsOfType<Engine::AudioSource>())
            if (s != music) s->Mute = true;
        // What is rendered now plays from this frame's time on.
        if (samples.empty()) renderStart = Engine::Time::unscaledTime();
        auto stereo = audio->RenderSamples(SamplesPerFrame);
        for (size_t i = 0; i < stereo.size(); i += 2) samples.push_back(stereo[i]);
    }
    float Rms(size_t from, size_t count) const {
        double sum = 0;
        for (size_t i = from; i < std::min(samples.size(), from + count); ++i) sum += double(samples[i]) * samples[i];
        return float(std::sqrt(sum / double(std::max<size_t>(1, count))));
    }
    /// The first 5 ms window from `from` on whose level reaches half the loudest one.
    double FirstStrongBeat(size_t from) const {
        const size_t window = Rate / 200;
        float loudest = 0;
        for (size_t i = from; i + window <= samples.size(); i += window) loudest = std::max(loudest, Rms(i, window));
        for (size_t i = from; i + window <= samples.size(); i += window)
            if (Rms(i, window) >= 0.5f * loudest) return renderStart + double(i) / Rate;
        return -1;
    }

    Engine::AudioService* audio = nullptr;
    std::vector<float> samples;  // left channel, from the first frame on
    double renderStart = 0;      // the unscaled time of the first sample
    float kickTime = 0;
    float playbackStart = -1;
};

TEST_F(MusicSyncTest, TheFirstBeatMeetsTheFirstKickAndTheCutoffFollowsSlowMotion) {
    StartLevel();
    if (audio->Device() != Engine::AudioDevice::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
    while (playbackStart < 0 && session->FrameCount() < 60 * 30) Frame();
    ASSERT_GE(playbackStart, 0) << "the run never started";
    const Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    ASSERT_TRUE(map && map->Music && map->SyncMusicWithFirstKick);
    ASSERT_GT(kickTime, map->Music->FirstBeatTime) << "the track starts after a delay";

    const double kickAt = playbackStart + kickTime;
    while (Engine::Time::unscaledTime() < kickAt + 1.0) Frame();
    // From a second before the kick: the intro is on, the beat has not come yet.
    const double beatAt = FirstStrongBeat(size_t((kickAt - 1.0 - renderStart) * Rate));
    EXPECT_NEAR(beatAt, kickAt, double(SamplesPerFrame) / Rate);

    Presentation::Sfx* sfx = Presentation::Sfx::Instance();
    const Engine::AudioSource* music = sfx->MusicSource.Get();
    const auto* slowmo = Gameplay::Slowmotion::Instance();
    float lowest = 1;
    float slowestWanted = 1;
    int filtered = 0;
    // Sfx sets the filter in its update from the time scale the frame began with; slow motion's
    // tween moves it later in the frame.
    float scale = Engine::Time::timeScale();
    while (session->FrameCount() < 60 * 40 && !(filtered > 0 && !slowmo->IsInOrLeavingSlowMo())) {
        Frame();
        const float frameScale = std::exchange(scale, Engine::Time::timeScale());
        if (Engine::Mathf::Approximately(frameScale, slowmo->StartTimeScale())) {
            EXPECT_EQ(music->OutputAudioMixerGroup, nullptr) << "at normal speed the music is unfiltered";
            continue;
        }
        ++filtered;
        lowest = std::min(lowest, frameScale);
        // An execution's slow motion goes deeper than an ordinary phase's.
        const float slowest = slowmo->IsExecution() ? slowmo->SlowMotionExecutionTimeScale : slowmo->SlowMotionTimeScale;
        slowestWanted = std::min(slowestWanted, slowest);
        ASSERT_EQ(music->OutputAudioMixerGroup, sfx->MusicSlowMoMixer);
        float cutoff = 0;
        ASSERT_TRUE(sfx->MusicSlowMoMixer->GetFloat("Cutoff", cutoff));
        EXPECT_NEAR(cutoff, sfx->SlowMoCutoff(frameScale, slowmo->StartTimeScale(), slowest), 1.0f)
            << "time scale " << frameScale;
        if (Engine::Mathf::Approximately(frameScale, slowest)) {
            EXPECT_NEAR(cutoff, sfx->MusicCutoffMin, 1.0f);
        }
    }
    EXPECT_GT(filtered, 10) << "slow motion after the kick";
    // An execution's blow may land before its tween reaches the bottom; it still goes at least as
    // deep as an ordinary phase.
    EXPECT_GE(lowest, slowestWanted - 0.01f);
    EXPECT_LE(lowest, slowmo->SlowMotionTimeScale + 0.01f);
}

}  // namespace
