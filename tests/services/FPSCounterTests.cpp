// The level frame-rate meter: the real frame time is averaged, also in slow motion and while the
// game is stopped; a counter that measured nothing reports 0.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "services/AnalLevelExtensions.h"
#include "services/FPSCounter.h"
#include "support/RuntimeFixture.h"

using Classes::Impl::SDK::AnalLevelExtensions;
using Classes::Impl::SDK::FPSCounter;

namespace {

class FPSCounterTest : public Railshot::Testing::RuntimeFixture {
protected:
    // Each call makes a new object with its own counter, so a test calls this once and keeps the
    // reference.
    FPSCounter& Counter() { return *Create("FPSCounter")->AddComponent<FPSCounter>(); }
};

struct ScaleCase {
    float timeScale;
};

class FPSCounterScaleTest : public FPSCounterTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(FPSCounterScaleTest, AveragesTheRealFrameTimeWhateverTheTimeScale) {
    FPSCounter& counter = Counter();
    Step();
    counter.StartCounter();
    // The scale changes after the counter has started. A meter fed with scaled time would settle
    // near 0.0033 s at scale 0.2 and sink toward 0 at scale 0.
    Engine::Time::SetTimeScale(GetParam().timeScale);
    Step(400);  // 0.97^400: the start at 0 is forgotten
    // CurrentAverageFPS holds seconds per frame, not a rate. After 400 frames the average lacks
    // about 5e-6 of 1/60 s, far inside the tolerance.
    EXPECT_NEAR(counter.CurrentAverageFPS, 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(counter.StopCounterAndGetAverageFPS(), 60);  // 1 / (just below 1/60), truncated
    EXPECT_FALSE(counter.IsActive);
}

INSTANTIATE_TEST_SUITE_P(Scales, FPSCounterScaleTest, ::testing::Values(ScaleCase{1}, ScaleCase{0.2f}, ScaleCase{0}));

TEST_F(FPSCounterTest, MovesThreeHundredthsOfTheWayTowardEachSampleAndStartsFromZero) {
    FPSCounter& counter = Counter();
    counter.StartCounter();
    EXPECT_TRUE(counter.IsActive);
    EXPECT_EQ(counter.CurrentAverageFPS, 0);
    // From 0, a sample of 1 gives 0 + 0.03 * (1 - 0) = 0.03.
    counter.AddSample(1.0f);
    EXPECT_FLOAT_EQ(counter.CurrentAverageFPS, 0.03f);
    // A sample equal to the average leaves it where it is.
    counter.AddSample(0.03f);
    EXPECT_FLOAT_EQ(counter.CurrentAverageFPS, 0.03f);
}

TEST_F(FPSCounterTest, AStoppedOrUnsampledCounterMeasuresNothing) {
    FPSCounter& counter = Counter();
    // Stopping without a start is allowed; an average of 0 is answered as 0 and not turned into 1
    // / 0.
    EXPECT_EQ(counter.StopCounterAndGetAverageFPS(), 0);
    Step(10);
    EXPECT_EQ(counter.CurrentAverageFPS, 0);  // not started: frames are not counted
    counter.StartCounter();
    EXPECT_EQ(counter.StopCounterAndGetAverageFPS(), 0);
}

TEST(AnalLevelExtensionsTest, AccuracyIsRoundedToTwoDecimalsHalvesToEven) {
    struct Case {
        int hits, shots;
        double rounded;
    };
    // Eighths are exact in binary, so 0.125, 0.375 and 0.625 are true ties and go to the even
    // digit: 0.12, 0.38, 0.62. The thirds round the ordinary way.
    for (const Case& c : {Case{1, 8, 0.12}, Case{3, 8, 0.38}, Case{5, 8, 0.62}, Case{2, 3, 0.67}, Case{1, 3, 0.33},
                          Case{7, 7, 1.0}, Case{0, 4, 0.0}}) {
        const float ratio = float(c.hits) / float(c.shots);
        EXPECT_DOUBLE_EQ(AnalLevelExtensions::RoundAccuracy(ratio), c.rounded) << c.hits << "/" << c.shots;
    }
}

}  // namespace
