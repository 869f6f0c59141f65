// The colour grade of slow motion: it fades in as a phase starts and out as it ends, and stays
// off while the slow-motion grade is switched off for performance; the anti-aliasing follows NoFXAA.
#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "gameplay/Slowmotion.h"
#include "presentation/Performance.h"

using namespace Classes::Impl;

namespace {

class SlowMotionGradingTest : public AppTests::SessionFixture {
protected:
    // The test loop lets the driver play the level, so slow motion comes from real play and is not
    // started by hand.
    void StartLevel() {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        Start(commandLine);
    }
    /// Frames until `done`, at most a minute.
    template <typename Done>
    bool RunUntil(Done done) {
        // The condition is tested before each frame, so nothing is stepped once it holds. It also
        // needs Slowmotion to exist, and running out of frames gives false. This overload hides
        // the fixture's RunUntil(float) in this class.
        for (int i = 0; i < 3600; ++i, session->Frame())
            if (Gameplay::Slowmotion::IsExist() && done(*Gameplay::Slowmotion::Instance())) return true;
        return false;
    }
    static float Grading() { return Engine::Camera::main()->gameObject().GetComponent<Engine::PostProcess>()->GradingAmount; }
};

TEST_F(SlowMotionGradingTest, ThePhaseFadesTheGradeInAndOut) {
    StartLevel();
    ASSERT_TRUE(RunUntil([](const Gameplay::Slowmotion& s) { return s.IsInSlowmo(); }));
    const Gameplay::Slowmotion& slowmo = *Gameplay::Slowmotion::Instance();
    EXPECT_LT(Grading(), slowmo.InLutAmount) << "fading in";
    // The fade's length in frames at 60 a second, plus two to spare: a 0.5 s fade would give 32.
    session->Runtime().RunFrames(int(slowmo.InLut.Time * 60) + 2);
    ASSERT_TRUE(slowmo.IsInSlowmo());
    EXPECT_FLOAT_EQ(Grading(), slowmo.InLutAmount);
    // Waits past the leaving part of the phase too, since the grade is still fading out during it.
    ASSERT_TRUE(RunUntil([](const Gameplay::Slowmotion& s) { return !s.IsInOrLeavingSlowMo(); }));
    session->Runtime().RunFrames(2);
    EXPECT_FLOAT_EQ(Grading(), 0);
}

TEST_F(SlowMotionGradingTest, PerformanceSwitchesTurnTheGradeAndTheAntiAliasingOff) {
    StartLevel();
    // The switches are set as soon as Performance exists, so that they are in place before the
    // phase waited for below.
    ASSERT_TRUE(RunUntil([](const Gameplay::Slowmotion&) { return Presentation::Performance::IsExist(); }));
    Presentation::Performance& performance = *Presentation::Performance::Instance();
    performance.NoSlowMoLUT = true;
    performance.NoFXAA = true;
    ASSERT_TRUE(RunUntil([](const Gameplay::Slowmotion& s) { return s.IsInSlowmo(); }));
    // Half a second inside the phase, time for a grade to show if the switch did not hold it at
    // zero.
    session->Runtime().RunFrames(30);
    const auto* pass = Engine::Camera::main()->gameObject().GetComponent<Engine::PostProcess>();
    EXPECT_FLOAT_EQ(pass->GradingAmount, 0);
    EXPECT_FALSE(pass->AntiAliasing);
    performance.NoFXAA = false;
    session->Frame();
    EXPECT_TRUE(pass->AntiAliasing);
}

}  // namespace
