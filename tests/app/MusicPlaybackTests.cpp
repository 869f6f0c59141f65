// The level music through a whole headless session (no device: the engine keeps the timing):
// the lift loop while a map loads, the map's track once the run starts, its loop back before the
// end point, the fade at the finish, and a track whose file is missing. The start arithmetic of
// the beat sync and the slow-motion cutoff are checked on their own first.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/SessionFixture.h"
#include "engine/Clock.h"
#include "engine/Find.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"
#include "presentation/MusicInfo.h"
#include "presentation/ScaleToBeat.h"
#include "presentation/Sfx.h"

using namespace Classes::Impl;
using Gameplay::Events;
using Gameplay::GameState;
using Presentation::Sfx;

namespace {

TEST(SfxMusicStart, TheFirstBeatMeetsTheKick) {
    struct Case {
        float kick, beat, delay, start;
    } cases[] = {
        {3.0f, 1.2f, 1.8f, 0},    // the beat comes earlier in the track: wait, then start at 0
        {1.0f, 2.5f, 0, 1.5f},    // later: start at once, part-way in
        {2.0f, 2.0f, 0, 0},       // the same moment
        {0, 2.5f, 0, 0},          // a run without kicks: from the beginning at once
        {4.0f, 0, 0, 0},          // no beat to sync
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kick " << c.kick << ", beat " << c.beat);
        const Sfx::MusicStart at = Sfx::SyncedStart(c.kick, c.beat);
        EXPECT_NEAR(at.delay, c.delay, 1e-5f);
        EXPECT_NEAR(at.start, c.start, 1e-5f);
    }
}

TEST(SfxMusicStart, TheCutoffFallsWithTheTimeScale) {
    Sfx sfx;
    sfx.MusicCutoffMax = 22000;
    sfx.MusicCutoffMin = 1000;
    EXPECT_FLOAT_EQ(sfx.SlowMoCutoff(1.0f, 1.0f, 0.4f), 22000);
    EXPECT_FLOAT_EQ(sfx.SlowMoCutoff(0.4f, 1.0f, 0.4f), 1000);
    EXPECT_FLOAT_EQ(sfx.SlowMoCutoff(0.7f, 1.0f, 0.4f), 11500);
    EXPECT_FLOAT_EQ(sfx.SlowMoCutoff(0.12f, 1.0f, 0.12f), 1000) << "an execution's own slow value";
    EXPECT_FLOAT_EQ(sfx.SlowMoCutoff(0.4f, 0.4f, 0.4f), 1000) << "no range: fully slowed";
}

class MusicPlaybackTest : public AppTests::SessionFixture {
protected:
    ~MusicPlaybackTest() override { Events::MapWasLoaded.Remove(this); }
    void StartLevel() {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        Start(commandLine);
    }
    Engine::AudioSource& Music() { return *Sfx::Instance()->MusicSource.Get(); }
    GameState State() { return Gameplay::Game::IsExist() ? Gameplay::Game::Instance()->State() : GameState::BeforePlay; }
    template <typename Done>
    bool RunWhileNot(Done done, int frames = 60 * 60) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            session->Frame();
        }
        return false;
    }
};

TEST_F(MusicPlaybackTest, TheLiftLoopsWhileLoadingThenTheTrackPlaysAndLoopsBack) {
    StartLevel();
    ASSERT_TRUE(RunWhileNot([] { return Gameplay::Maps::Map::Loaded() != nullptr; }));
    Sfx* sfx = Sfx::Instance();
    EXPECT_EQ(Music().Clip, sfx->ElevatorMusic);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FLOAT_EQ(Music().Volume, sfx->ElevatorMusicVoplume);
    EXPECT_EQ(Music().OutputAudioMixerGroup, nullptr);

    ASSERT_TRUE(RunWhileNot([this] { return State() == GameState::Playing; }));
    const Presentation::MusicInfo& track = *Gameplay::Maps::Map::Loaded()->Music;
    EXPECT_EQ(Music().Clip, track.AudioClip);
    EXPECT_FLOAT_EQ(Music().Volume, 0) << "it fades in once its delay is over";

    // Shortly before the end point it jumps back to just before the first beat.
    ASSERT_GT(track.EndTime, 0);
    float latest = 0;
    const bool jumped = RunWhileNot([&] {
        const float now = Music().time();
        const bool back = now < latest;
        latest = now;
        return back;
    });
    ASSERT_TRUE(jumped);
    EXPECT_NEAR(latest, track.FirstBeatTime - 0.5f, 0.05f);
    EXPECT_NEAR(Music().Volume, track.Volume, 1e-4f) << "faded in by then";

    // The loudspeakers pulse with it: their scale swings above and below their own.
    auto speakers = Engine::FindObjectsOfType<Presentation::ScaleToBeat>();
    ASSERT_FALSE(speakers.empty());
    const Engine::Transform& speaker = speakers.front()->transform();
    const float own = speakers.front()->InitialScale().y;
    float smallest = own, largest = own;
    for (int i = 0; i < 30; ++i) {
        session->Frame();
        smallest = std::min(smallest, speaker.localScale().y);
        largest = std::max(largest, speaker.localScale().y);
    }
    EXPECT_GT(largest, own * 1.05f);
    EXPECT_LT(smallest, largest - own * 0.05f);
}

TEST_F(MusicPlaybackTest, AFinishDropsTheMusicPitchAndVolumeAndStopsIt) {
    StartLevel();
    ASSERT_TRUE(RunWhileNot([this] { return State() == GameState::Finished; }, 60 * 120));
    ASSERT_TRUE(Gameplay::Maps::Map::Loaded()->StopMusicOnFinish);
    session->Runtime().RunFrames(30);
    EXPECT_FALSE(Music().isPlaying()) << "stopped when its volume reached 0";
    EXPECT_FLOAT_EQ(Music().Volume, 0);
}

TEST_F(MusicPlaybackTest, ATrackWhoseFileIsMissingIsSilentAndTheLevelPlays) {
    StartLevel();
    Events::MapWasLoaded.Add(this, [] {
        auto& music = Gameplay::Maps::Map::Loaded()->Music;
        auto broken = std::make_shared<Presentation::MusicInfo>();
        broken->AudioClip = Engine::AudioClip::FromFile("Resources/Music/Clips/NoSuchTrack.wav");
        broken->FirstBeatTime = 2;
        music = broken;
    });
    ASSERT_TRUE(RunWhileNot([this] { return State() == GameState::Playing; }));
    session->Runtime().RunFrames(60 * 6);  // past the track's start delay
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, "NoSuchTrack"), 1);
    EXPECT_NE(State(), GameState::BeforePlay) << "the run goes on";
    EXPECT_FALSE(Music().isPlaying());
}

}  // namespace
