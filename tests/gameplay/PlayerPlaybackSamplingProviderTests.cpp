/*
 * Checks which sample positions count as close to a recorded run. A missing controller or run lets
 * even a far position through, while a one-frame run rejects its own start.
 */
#include "gameplay/PlayerPlaybackSamplingProvider.h"

#include "gameplay/PlayerFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

class SamplingProviderTest : public GameplayTests::PlayerFixture {};

TEST_F(SamplingProviderTest, PositionsMatterNearEveryIntervalFrameOfTheRunButTheLast) {
    PlayerPlaybackSamplingProvider provider;
    provider.FrameInterval = 2;
    const Engine::Vector3 far{100, 0, 0};
    EXPECT_TRUE(provider.IsSampleRelevant(far)) << "no controller in the scene";

    // Frames at z = 0, 1, 2, 3, 4, 5 (one unit apart along +z): frames 0, 2 and 4 count.
    MakePlayer(Run({0, 1, 2, 3, 4, 5}));
    auto& frames = playback->RecordAsset->Timeline.Frames;
    // The frames end up ten units apart, from z = 0 to 50.
    for (size_t i = 0; i < frames.size(); ++i) frames[i].Position = {0, 0, float(i) * 10};
    provider.CheckRadius = 1.5f;
    struct Case {
        float z;
        bool relevant;
    };
    // The frames that count are at 0, 20 and 40: 21 and 41 lie within 1.5, while 11, 31 and 50 are
    // at least 9 away.
    for (const Case c : {Case{0, true}, Case{11, false}, Case{21, true}, Case{41, true}, Case{50, false}, Case{31, false}}) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(provider.IsSampleRelevant({0, 0, c.z}), c.relevant);
    }

    frames.resize(1);
    EXPECT_FALSE(provider.IsSampleRelevant({0, 0, 0})) << "fewer than two frames";
    playback->RecordAsset.reset();
    EXPECT_TRUE(provider.IsSampleRelevant(far)) << "no run";
}

}  // namespace
