// The quick-time event of cutscenes: the dial's slices and ray test, the frozen game while it
// waits, the arrow on real time, the verdict of the tap, and a cutscene's markers and calls.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Transform.h"
#include "engine/render/Outline.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/Cutscene.h"
#include "gameplay/GameFixture.h"
#include "ui/QTE.h"
#include "ui/RingChart.h"

using Classes::Impl::UI::QTE;
using Classes::Impl::UI::QTESetup;
using Classes::Impl::UI::RingChart;

namespace {

// Builds a complete QTE by hand: a world part with the dial, the arrow and its ray origin, and a
// canvas part with the text. The base fixture supplies the runtime and the scene, so
// StartRuntime() has to come before anything is created.
class QTETest : public GameplayTests::GameFixture {
protected:
    QTETest() {
        StartRuntime();
        Engine::GameObject* go = scene->CreateGameObject("QTE");
        // The object stays inactive until every reference below is assigned, so the QTE is never
        // active half wired.
        go->SetActive(false);
        qte = go->AddComponent<QTE>();
        qte->WorldDistance = 0;
        Engine::GameObject* world = Child("World", go);
        qte->WorldRoot = world;
        qte->Chart = Child("Dial", world)->AddComponent<RingChart>();
        Engine::GameObject* arrow = Child("Arrow", world);
        qte->Arrow = &arrow->transform();
        Engine::GameObject* tip = Child("Tip", arrow);
        tip->transform().SetLocalPosition({0, 0.05f, 0.8f});  // over the ring (0.6 to 1)
        qte->ArrowRaycastOrigin = &tip->transform();
        qte->ArrowAngleMargin = 10;
        Engine::GameObject* canvas = Child("Canvas", go);
        qte->Canvas = canvas->AddComponent<Engine::CanvasGroup>();
        qte->Output = Child("Output", canvas)->AddComponent<Engine::CanvasGroup>();
        qte->Text = Child("Text", canvas)->AddComponent<Engine::Text>();
        go->SetActive(true);
    }
    Engine::GameObject* Child(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject* o = scene->CreateGameObject(name);
        o->SetParent(parent, false);
        return o;
    }
    /// Real seconds after the show at which the arrow's yaw is `yaw`, on its first upward sweep.
    float WhenArrowAt(float yaw, float speed) const { return (yaw - (qte->ArrowAngleMargin - 270)) / speed; }
    // Steps frame by frame, so it stops at most about one frame past the wanted yaw. With the
    // margin of 10 the sweep starts at 10 - 270 = -260, so yaw -180 at speed 100 is reached after
    // 80 / 100 = 0.8 s. It counts real time because the game's time scale is 0 during the event,
    // and it returns at once when the moment has already passed.
    void StepUntilArrowAt(float yaw, float speed) {
        while (Engine::Time::realtimeSinceStartup() - qte->ShowTime() < WhenArrowAt(yaw, speed)) Step();
    }

    QTE* qte = nullptr;
};

TEST_F(QTETest, TheDialLaysOutItsThreeSlicesAndTheRayFindsTheOneBelow) {
    RingChart& chart = *qte->Chart;
    // The shares are laid along the half circle from yaw 90 to 270. 0.4, 0.2 and 0.4 of 180
    // degrees put the borders at 162 and 198, so 170 and 190 both fall in the middle slice.
    chart.SetSlices({{0.4f, Engine::Color::White()}, {0.2f, Engine::Color::White()}, {0.4f, Engine::Color::White()}});
    ASSERT_EQ(chart.SliceCount(), 3);
    const Engine::Vector3 down{0, -1, 0};
    struct Case {
        float yaw, radius;
        int slice;
    } cases[] = {
        {100, 0.8f, 0}, {170, 0.8f, 1}, {190, 0.8f, 1}, {260, 0.8f, 2},
        {180, 0.3f, -1} /* inside the hole */, {180, 1.2f, -1} /* beyond the rim */, {0, 0.8f, -1} /* the open half */,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " radius " << c.radius);
        const float yaw = glm::radians(c.yaw);
        // Yaw 0 points along +z and yaw 90 along +x, hence sine for x and cosine for z. The origin
        // floats 0.1 above the dial so that the downward ray can meet it.
        const Engine::Vector3 above{c.radius * std::sin(yaw), 0.1f, c.radius * std::cos(yaw)};
        EXPECT_EQ(chart.SliceHitBy(above, down), c.slice);
    }
    // Both origins lie at yaw 180 and radius 0.8, where a downward ray from above meets slice 1,
    // so only the direction here and the height below can cause the miss.
    EXPECT_EQ(chart.SliceHitBy({0, 0.1f, -0.8f}, {1, 0, 0}), -1) << "a ray along the dial meets no slice";
    EXPECT_EQ(chart.SliceHitBy({0, -0.1f, -0.8f}, down), -1) << "the dial is behind the ray";
}

TEST_F(QTETest, ShowingFreezesTheGameSetsUpTheDialAndShowsTheScreenTwoFramesLater) {
    // The fields are TargetRange, TargetAngle and ArrowSpeed, in that order. A null callback is
    // passed because no verdict is given in this test.
    qte->Show(QTESetup{0.2f, 0.25f, 90}, nullptr);
    EXPECT_TRUE(qte->IsShown());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(qte->WorldRoot->activeSelf());
    RingChart& chart = *qte->Chart;
    ASSERT_EQ(chart.SliceCount(), 3);
    EXPECT_NE(chart.SliceObject(1)->GetComponent<Engine::Outline>(), nullptr) << "the target is outlined";
    EXPECT_NE(chart.gameObject().GetComponent<Engine::Outline>(), nullptr);
    EXPECT_FALSE(qte->Canvas->gameObject().activeSelf());
    Step(2);
    EXPECT_TRUE(qte->Canvas->gameObject().activeSelf());
    EXPECT_TRUE(qte->AcceptsTaps());

    // The target sits a quarter along the rest: slice 0 is 0.8 x 0.25 of the arc.
    const Engine::Vector3 down{0, -1, 0};
    auto sliceAtYaw = [&](float yaw) {
        const float r = glm::radians(yaw);
        return chart.SliceHitBy({0.8f * std::sin(r), 0.1f, 0.8f * std::cos(r)}, down);
    };
    // Slice 0 ends at 0.2 of the arc and the target at 0.2 + 0.2 = 0.4, which is yaw 126 and 162.
    // The probes at 0.19, 0.3 and 0.41 fall just before, inside and just after the target.
    EXPECT_EQ(sliceAtYaw(90 + 180 * 0.19f), 0);
    EXPECT_EQ(sliceAtYaw(90 + 180 * 0.3f), 1);
    EXPECT_EQ(sliceAtYaw(90 + 180 * 0.41f), 2);
}

TEST_F(QTETest, TheArrowSweepsOnRealTimeWhileFrozenAndPingPongsWithinItsMargins) {
    // With the margin of 10 the arrow travels from -260 to -100, which is 160 degrees or 1.6 s at
    // speed 100. It is back at the start after 3.2 s.
    qte->Show(QTESetup{0.2f, 0.5f, 100}, nullptr);
    struct Case {
        float elapsed, yaw;
    } cases[] = {{0, -260}, {0.8f, -180}, {1.6f, -100}, {2.4f, -180}, {3.2f, -260}};
    for (const Case& c : cases) EXPECT_NEAR(qte->ArrowYaw(c.elapsed), c.yaw, 1e-3f) << c.elapsed;
    StepSeconds(0.8f);
    // Adding 360 before the remainder brings a negative angle into 0 to 360, so -180 compares as
    // 180. The tolerance of 2.5 degrees is one and a half frames of movement at 100 degrees a
    // second.
    const float yaw = std::fmod(qte->Arrow->localEulerAngles().y + 360.0f, 360.0f);
    EXPECT_NEAR(yaw, 180, 2.5f) << "the arrow moved although the game is frozen";
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
}

TEST_F(QTETest, ATapOverTheTargetSucceedsAndOneBesideItFailsThenTheEventHides) {
    // Both passes use the same QTE, so the second one also shows that the event can be shown again
    // after it has hidden.
    for (bool overTarget : {true, false}) {
        SCOPED_TRACE(overTarget ? "over the target" : "beside it");
        std::vector<bool> verdicts;
        qte->Show(QTESetup{0.2f, 0.5f, 100}, [&](bool success) { verdicts.push_back(success); });
        // The target spans 162 to 198 degrees; the arrow starts at 100 (-260).
        StepUntilArrowAt(overTarget ? -180 : -230, 100);
        // Yaw -180 is 180 degrees, the middle of the target. Yaw -230 is 130 degrees, 32 short of
        // its near edge, so overshooting by a frame changes neither verdict.
        qte->OnClick();
        qte->OnClick();  // a second tap is ignored
        // Comparing the whole list checks the verdict and also that the callback ran exactly once
        // despite two taps.
        EXPECT_EQ(verdicts, std::vector<bool>{overTarget});
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
        EXPECT_TRUE(qte->IsGoingToHide());
        EXPECT_FALSE(qte->AcceptsTaps());
        EXPECT_EQ(qte->Text->Content, overTarget ? "PERFECT!" : "FAIL!");
        // The hide takes the text's duration, its scaling and the canvas fade in total; the extra
        // 0.1 s leaves six spare frames.
        StepSeconds(qte->TextDuration + QTE::TextScaleTime + QTE::HideCanvasTime + 0.1f);
        EXPECT_FALSE(qte->IsShown());
        EXPECT_FALSE(qte->WorldRoot->activeSelf());
        EXPECT_FALSE(qte->Canvas->gameObject().activeSelf());
    }
}

TEST_F(QTETest, ATapBeforeTheShowOrAfterTheVerdictDoesNothing) {
    qte->OnClick();
    EXPECT_FALSE(qte->IsGoingToHide());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
    // Show() without arguments falls back to a default setup, whose values are checked below. The
    // ASSERT guards the dereferences of the optional.
    qte->Show();
    ASSERT_TRUE(qte->Setup().has_value());
    EXPECT_FLOAT_EQ(qte->Setup()->ArrowSpeed, 90);
    EXPECT_FLOAT_EQ(qte->Setup()->TargetRange, 0.2f);
    EXPECT_FLOAT_EQ(qte->Setup()->TargetAngle, 0.5f);
}

TEST_F(QTETest, ACutsceneShowsItsMarkerOnItsClockAndRunsTheCallsOfTheVerdict) {
    Engine::GameObject* go = scene->CreateGameObject("Cutscene");
    auto* cutscene = go->AddComponent<Classes::Impl::Gameplay::Cutscene>();
    Classes::Impl::Gameplay::QTESignalEmitter marker;
    // The marker lies between the two waits of 0.3 s: nothing may show at 0.3 s, and by 0.6 s the
    // event must be up.
    marker.Time = 0.5f;
    marker.Setup = {0.2f, 0.5f, 100};
    cutscene->Markers = {marker};
    auto* success = Child("Success", go)->AddComponent<Classes::Impl::Gameplay::Usable>();
    auto* fail = Child("Fail", go)->AddComponent<Classes::Impl::Gameplay::Usable>();
    int successes = 0, fails = 0;
    success->Used.Add(this, [&](Engine::GameObject*) { ++successes; });
    fail->Used.Add(this, [&](Engine::GameObject*) { ++fails; });
    // Each call pairs a target object with the name of the method to run on it. "Use" raises the
    // Usable's Used event, which the counters above listen to.
    cutscene->OnQTESuccess = {{&success->gameObject(), "Use"}};
    cutscene->OnQTEFail = {{&fail->gameObject(), "Use"}};

    cutscene->Use(nullptr);
    StepSeconds(0.3f);
    EXPECT_FALSE(qte->IsShown());
    StepSeconds(0.3f);
    ASSERT_TRUE(qte->IsShown());
    EXPECT_FLOAT_EQ(qte->Setup()->ArrowSpeed, 100);
    // The wait is measured from the QTE's own show time, so it does not matter in which frame the
    // marker fired.
    StepUntilArrowAt(-180, 100);
    qte->OnClick();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_FALSE(cutscene->IsPlaying()) << "its last marker was reached";
}

}  // namespace
