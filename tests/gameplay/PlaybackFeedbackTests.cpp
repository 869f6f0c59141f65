// The playback's own part of recorded events: the jump and landing feedbacks.
#include <utility>
#include <vector>

#include "engine/FeedbackPlayer.h"
#include "engine/Haptics.h"
#include "gameplay/PlayerFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

// Keeps only the duration of each pulse, in call order, and stays enabled whatever SetEnabled is
// given.
class RecordingHaptics final : public Engine::IHaptics {
public:
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void Pulse(float duration, float) override { pulses.push_back(duration); }
    std::vector<float> pulses;
};

class PlaybackFeedbackTest : public GameplayTests::PlayerFixture {
protected:
    // The previous haptics are saved before the recorder is installed. The destructor puts them
    // back while the recorder still exists, so the global never points at a destroyed member.
    PlaybackFeedbackTest() : previous(Engine::Haptics::Current()) { Engine::Haptics::SetCurrent(&haptics); }
    ~PlaybackFeedbackTest() override { Engine::Haptics::SetCurrent(previous); }

    /// A feedback whose pulse lasts `duration` (which names it in the record).
    Engine::FeedbackPlayer* Feedback(float duration) {
        auto* f = scene->CreateGameObject("Feedback")->AddComponent<Engine::FeedbackPlayer>();
        f->HapticDuration = duration;
        f->HapticStrength = 1;
        return f;
    }

    RecordingHaptics haptics;
    Engine::IHaptics* previous;
};

TEST_F(PlaybackFeedbackTest, JumpsAndLandingsPlayTheirFeedbacksInOrderWhenSet) {
    // These are pulse lengths used as labels; that they equal two of the event times below means
    // nothing.
    constexpr float Start = 0.1f, End = 0.2f;
    const struct {
        // The kick at 0.3 adds no pulse in either case, and an unset landing feedback is simply
        // skipped, leaving the two jumps.
        bool endSet;
        std::vector<float> pulses;
    } cases[] = {{true, {Start, End, Start}}, {false, {Start, Start}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endSet);
        // The recorder outlives each round, so pulses of the first case would otherwise count in
        // the second.
        haptics.pulses.clear();
        MakePlayer(Run({0, 1}, {Event(0.1f, RecordEventType::ImpulseAdded), Event(0.2f, RecordEventType::ImpulseGrounded),
                                Event(0.3f, RecordEventType::Kick), Event(0.4f, RecordEventType::ImpulseAdded)}));
        playback->ImpulseStartFeedbacks = Feedback(Start);
        if (c.endSet) playback->ImpulseEndFeedbacks = Feedback(End);
        playback->StartPlaying();
        // At 0.25 s only the events at 0.1 and 0.2 are due; the next step reaches 0.75 s, past the
        // last one at 0.4.
        StepSeconds(0.25f);
        EXPECT_EQ(haptics.pulses.size(), c.endSet ? 2u : 1u) << "only the events due so far";
        StepSeconds(0.5f);
        EXPECT_EQ(haptics.pulses, c.pulses);
        Engine::DestroyImmediate(&player->gameObject());
    }
}

}  // namespace
