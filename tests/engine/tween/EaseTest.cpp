/*
 * Checks the easing curves as plain functions of time and duration, without a tween manager. Some
 * tests run over the whole enum and ask what holds for every curve but the flashes: exact ends and
 * no jump beside them. Others compare chosen curves with tables of known values, or sample them to
 * see how far they swing. The two optional last arguments of EaseEvaluate change meaning with the
 * curve: overshoot for Back, amplitude and period for Elastic, step count and weight for the
 * flashes.
 */
#include "engine/tween/Ease.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {
namespace {

constexpr float Tolerance = 1e-5f;

// Relies on enum order: the flashes stand together at the end. A curve declared after Flash would
// count as one and drop out of the tests on ends and continuity.
bool IsFlash(Ease ease) { return ease >= Ease::Flash; }

// Needs enumerators with consecutive values from 0 and InOutFlash as the last one; a curve added
// behind it would not be visited.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

TEST(EaseTest, EveryCurveButTheFlashesStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : AllEases()) {
        if (IsFlash(ease)) continue;
        SCOPED_TRACE(std::string(EaseName(ease)));
        for (float duration : {1.0f, 0.2f, 3.7f}) {
            EXPECT_EQ(EaseEvaluate(ease, 0, duration), 0.0f);
            EXPECT_EQ(EaseEvaluate(ease, duration, duration), 1.0f);
            // Time past either end is held at that end.
            EXPECT_EQ(EaseEvaluate(ease, -1, duration), 0.0f);
            EXPECT_EQ(EaseEvaluate(ease, duration * 2, duration), 1.0f);
        }
        // A zero duration is over at once.
        EXPECT_EQ(EaseEvaluate(ease, 0, 0), 1.0f);
    }
}

TEST(EaseTest, EveryCurveIsContinuousNearBothEnds) {
    // The formulas must meet the exact end values instead of jumping onto them.
    for (Ease ease : AllEases()) {
        if (IsFlash(ease)) continue;
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The margin leaves room for curves that are cut off or steep at an end: InExpo starts
        // from 2^-10, about 0.00098, and InCirc is still about 0.0014 below 1 a millionth before
        // its end.
        EXPECT_NEAR(EaseEvaluate(ease, 1e-6f, 1), 0.0f, 2e-3f);
        EXPECT_NEAR(EaseEvaluate(ease, 1 - 1e-6f, 1), 1.0f, 2e-3f);
    }
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, KnownValues) {
    // The bounces can be worked by hand. OutBounce at 0.5 is on its second arc: 7.5625 · (0.5 -
    // 1.5 / 2.75)² + 0.75 = 0.765625. InBounce mirrors it, 1 - 0.765625 = 0.234375, and
    // InOutBounce at 0.25 is half of InBounce at 0.5, 0.1171875.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", EaseName(c.ease), c.t));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t, 1), c.expected, Tolerance);
        // The same point of a longer tween.
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t * 4, 4), c.expected, Tolerance);
    }
}

TEST(EaseTest, SymmetricInOutCurvesPassTheMiddleAtOneHalf) {
    for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                      Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_NEAR(EaseEvaluate(ease, 0.5f, 1), 0.5f, Tolerance);
    }
}

// Samples the curve at 1001 evenly spaced points of a one-second tween and keeps the largest or
// smallest value. The true peak can fall between two samples, hence the margin of 1e-3 in the
// checks against 1.1 and -0.1.
float Extreme(Ease ease, float overshoot, bool maximum) {
    float best = maximum ? -1e9f : 1e9f;
    for (int i = 0; i <= 1000; ++i) {
        float v = EaseEvaluate(ease, static_cast<float>(i) / 1000, 1, overshoot);
        best = maximum ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

// InBack with overshoot s follows t² · ((s + 1) · t - s). With s = 0 that is t³, so 0.125 at 0.5,
// and OutBack mirrors it to 0.875. With s = 3 the lowest point is at t = 0.5: 0.25 · (4 · 0.5 - 3)
// = -0.25, below the -0.2 asked for.
TEST(EaseTest, BackOvershootsByTenPercentWithTheDefaultAndFollowsTheGivenOvershoot) {
    EXPECT_NEAR(Extreme(Ease::OutBack, DefaultOvershoot, true), 1.1f, 1e-3f);
    EXPECT_NEAR(Extreme(Ease::InBack, DefaultOvershoot, false), -0.1f, 1e-3f);
    EXPECT_NEAR(Extreme(Ease::InOutBack, DefaultOvershoot, false), -0.1f, 1e-3f);
    EXPECT_NEAR(Extreme(Ease::InOutBack, DefaultOvershoot, true), 1.1f, 1e-3f);
    // No overshoot turns Back into a cubic.
    EXPECT_NEAR(EaseEvaluate(Ease::InBack, 0.5f, 1, 0), 0.125f, Tolerance);
    EXPECT_NEAR(EaseEvaluate(Ease::OutBack, 0.5f, 1, 0), 0.875f, Tolerance);
    // A larger overshoot goes further.
    EXPECT_LT(Extreme(Ease::InBack, 3, false), -0.2f);
}

TEST(EaseTest, ElasticWithAmplitudeBelowOneUsesUnitAmplitudeAndAPeriodOfThreeTenths) {
    // a = 1, p = 0.3, s = p / 4: Out(0.1) = 2^-1 · sin(π / 6) + 1.
    for (float amplitude : {0.0f, 0.5f, 0.99f}) {
        EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.1f, 1, amplitude, 0), 1.25f, Tolerance);
        EXPECT_NEAR(EaseEvaluate(Ease::InElastic, 0.9f, 1, amplitude, 0), -0.25f, Tolerance);
    }
    // The period is in seconds: the default scales with the duration, a given one does not.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.2f, 2, 0.5f, 0), 1.25f, Tolerance);
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.2f, 2, 0.5f, 0.6f), 1.25f, Tolerance);
    // In a one-second tween 0.6 s is twice the default period, so s = 0.15 and the wave is still
    // below its middle at 0.1 s: 2^-1 · sin(-π / 6) + 1 = 0.75.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.1f, 1, 0.5f, 0.6f), 0.75f, Tolerance);
}

TEST(EaseTest, ElasticWithLargerAmplitudeSwingsFurtherAndStaysContinuous) {
    for (float amplitude : {1.0f, DefaultOvershoot, 3.0f}) {
        for (float period : {0.0f, 0.4f}) {
            SCOPED_TRACE(fmt::format("amplitude {} period {}", amplitude, period));
            // Like Expo, the far end of the wave is 2^-10 of the amplitude away from its limit.
            float tolerance = amplitude / 1024 + 5e-4f;
            for (Ease ease : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
                EXPECT_NEAR(EaseEvaluate(ease, 1e-5f, 1, amplitude, period), 0.0f, tolerance);
                EXPECT_NEAR(EaseEvaluate(ease, 1 - 1e-5f, 1, amplitude, period), 1.0f, tolerance);
            }
        }
    }
    float swingOne = 0, swingThree = 0;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100;
        swingOne = std::max(swingOne, EaseEvaluate(Ease::OutElastic, t, 1, 1) - 1);
        swingThree = std::max(swingThree, EaseEvaluate(Ease::OutElastic, t, 1, 3) - 1);
    }
    EXPECT_GT(swingThree, swingOne);
}

// One flash evaluation. The step count travels in the parameter that Back uses for its overshoot,
// the weight in the one that Elastic uses for its period.
struct FlashCase {
    Ease ease;
    float steps;
    float weight;
    float t;
    float expected;
};

// Time is cut into equal steps, the curve is applied inside the step, and even steps are turned
// upside down. InFlash with two steps at 0.75 is halfway down: 1 - 0.5² = 0.75. Flash with three
// steps at 0.5 is halfway through the falling second one, so 0.5. A weight of 0.5 takes a quarter
// off the later of two peaks; 5 is cut to 1, which takes off half.
TEST(EaseTest, FlashesRiseOnOddStepsAndFallOnEvenOnes) {
    const FlashCase cases[] = {
        // The default overshoot gives two steps: up and back down, ending at the start.
        {Ease::Flash, DefaultOvershoot, 0, 0, 0},
        {Ease::Flash, DefaultOvershoot, 0, 0.25f, 0.5f},
        {Ease::Flash, DefaultOvershoot, 0, 0.5f, 1},
        {Ease::Flash, DefaultOvershoot, 0, 0.75f, 0.5f},
        {Ease::Flash, DefaultOvershoot, 0, 1, 0},
        // An odd count ends up.
        {Ease::Flash, 3, 0, 1, 1},
        {Ease::Flash, 3, 0, 0.5f, 0.5f},
        {Ease::Flash, 1, 0, 0.5f, 0.5f},
        // The curve inside each step.
        {Ease::InFlash, 2, 0, 0.25f, 0.25f},
        {Ease::InFlash, 2, 0, 0.75f, 0.75f},
        {Ease::OutFlash, 2, 0, 0.25f, 0.75f},
        {Ease::OutFlash, 2, 0, 0.75f, 0.25f},
        {Ease::InOutFlash, 2, 0, 0.125f, 0.125f},
        {Ease::InOutFlash, 2, 0, 0.375f, 0.875f},
        {Ease::InOutFlash, 2, 0, 0.25f, 0.5f},
        // Four steps, two peaks: a positive weight lowers the later peak, a negative one the earlier.
        {Ease::Flash, 4, 0, 0.75f, 1},
        {Ease::Flash, 4, 0.5f, 0.25f, 1},
        {Ease::Flash, 4, 0.5f, 0.75f, 0.75f},
        {Ease::Flash, 4, -0.5f, 0.25f, 0.75f},
        {Ease::Flash, 4, -0.5f, 0.75f, 1},
        {Ease::Flash, 4, 0.5f, 1, 0},
        // The weight is held to [-1, 1].
        {Ease::Flash, 4, 5, 0.75f, 0.5f},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} steps {} weight {} at {}", EaseName(c.ease), c.steps, c.weight, c.t));
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t, 1, c.steps, c.weight), c.expected, Tolerance);
    }
}

TEST(EaseTest, NamesAreTheEnumeratorNamesBothWays) {
    EXPECT_EQ(EaseName(Ease::InOutQuad), "InOutQuad");
    EXPECT_EQ(EaseName(Ease::Linear), "Linear");
    EXPECT_EQ(EaseName(Ease::InOutFlash), "InOutFlash");
    // A name has to lead back to its own curve, so two curves sharing a name, or a name missing
    // from the lookup, would fail here.
    for (Ease ease : AllEases()) EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    EXPECT_FALSE(EaseFromName("inoutquad"));
    EXPECT_FALSE(EaseFromName(""));
    EXPECT_EQ(EaseName(static_cast<Ease>(999)), "");
}

}  // namespace
}  // namespace Engine
