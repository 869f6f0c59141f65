// The kick prompt: shown with the pending kick, completed by the first upward drag of a touch.
#include <gtest/gtest.h>

#include "core/CrossSession.h"
#include "engine/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Events.h"
#include "gameplay/GameFixture.h"
#include "ui/UIKickSwipe.h"

using Classes::Impl::UI::UIKickSwipe;
using Kind = Engine::InputEvent::Kind;

namespace {

// Sets up the prompt with a hidden root and two instruction objects, then feeds it one finger's
// events and counts how often the pending kick runs.
class UIKickSwipeTest : public GameplayTests::GameFixture {
protected:
    UIKickSwipeTest() {
        StartRuntime();
        Engine::GameObject* go = scene->CreateGameObject("KickSwipe");
        swipe = go->AddComponent<UIKickSwipe>();
        Engine::GameObject* root = scene->CreateGameObject("Root");
        root->SetParent(go, false);
        // Only this child is switched off; the prompt component sits on the parent and keeps
        // running while nothing is shown.
        root->SetActive(false);
        swipe->Root = root->AddComponent<Engine::CanvasGroup>();
        // Goes through the addresses of the two fields, so each gets an object of its own although
        // both objects share a name.
        for (auto* instructions : {&swipe->BigInstructions, &swipe->StandardInstructions}) {
            Engine::GameObject* o = scene->CreateGameObject("Instructions");
            o->SetParent(root, false);
            *instructions = o;
        }
    }
    void Finger(Kind kind, Engine::Vector2 at) {
        runtime->GetInput().Queue({kind, 0, at, {}, 0});
        Step();
    }
    // Counts instead of setting a flag, so a kick that ran twice would show.
    void ShowCounting() {
        swipe->Show([this] { ++kicks; });
    }

    UIKickSwipe* swipe = nullptr;
    int kicks = 0;
};

TEST_F(UIKickSwipeTest, TheFirstUpwardMovementAfterTouchingCompletesAndFadesThePromptOut) {
    ShowCounting();
    EXPECT_TRUE(swipe->IsShown());
    EXPECT_TRUE(swipe->Root->gameObject().activeSelf());
    // The extra 0.05 seconds carry the last frame past the end of the fade.
    StepSeconds(UIKickSwipe::FadeInTime + 0.05f);
    EXPECT_FLOAT_EQ(swipe->Root->Alpha, 1);
    Finger(Kind::FingerDown, {100, 100});
    EXPECT_TRUE(swipe->IsSwipeStarted());
    Finger(Kind::FingerMove, {160, 100});  // sideways
    Finger(Kind::FingerMove, {160, 40});   // down
    EXPECT_EQ(kicks, 0);
    // At 41 the finger is still 59 below where it touched, but 1 above its last position: movement
    // is judged from frame to frame, not from the start of the touch.
    Finger(Kind::FingerMove, {160, 41});  // any upward movement
    EXPECT_EQ(kicks, 1);
    EXPECT_FALSE(swipe->IsShown());
    EXPECT_FALSE(swipe->IsSwipeStarted());
    StepSeconds(UIKickSwipe::FadeOutTime + 0.05f);
    EXPECT_FALSE(swipe->Root->gameObject().activeSelf());
    // The finger never lifted and moves up by 159 more, but the completed kick is gone.
    Finger(Kind::FingerMove, {160, 200});
    EXPECT_EQ(kicks, 1) << "the action runs once";
}

TEST_F(UIKickSwipeTest, ATouchBeforeThePromptOrALiftedFingerDoesNotSwipe) {
    Finger(Kind::FingerDown, {100, 100});
    ShowCounting();
    Finger(Kind::FingerMove, {100, 150});
    EXPECT_EQ(kicks, 0) << "the touch started before the prompt";
    Finger(Kind::FingerUp, {100, 150});
    Finger(Kind::FingerDown, {100, 100});
    // Lifting forgets the started swipe, so the next one needs a new touch.
    Finger(Kind::FingerUp, {100, 100});
    EXPECT_FALSE(swipe->IsSwipeStarted());
    Finger(Kind::FingerDown, {100, 100});
    Finger(Kind::FingerMove, {100, 120});
    EXPECT_EQ(kicks, 1);
}

TEST_F(UIKickSwipeTest, AutoKickRunsAtOnceAndAMapLoadDropsThePendingKick) {
    swipe->AutoKickAlways = true;
    ShowCounting();
    // No frame has run since Show, so the kick ran inside that call and the root was never left
    // on.
    EXPECT_EQ(kicks, 1);
    EXPECT_FALSE(swipe->IsShown());
    EXPECT_FALSE(swipe->Root->gameObject().activeSelf());

    swipe->AutoKickAlways = false;
    ShowCounting();
    Finger(Kind::FingerDown, {100, 100});
    // Raises the event without loading a map. The pending kick is dropped, not run, and the root
    // goes off at once with no fade.
    Classes::Impl::Gameplay::Events::OnMapWillLoad(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
    EXPECT_FALSE(swipe->IsShown());
    EXPECT_FALSE(swipe->IsSwipeStarted());
    EXPECT_FALSE(swipe->Root->gameObject().activeSelf());
    // The same finger is still down, so this would have completed the kick had it been kept.
    Finger(Kind::FingerMove, {100, 150});
    EXPECT_EQ(kicks, 1);
}

TEST_F(UIKickSwipeTest, TheFirstTwoLevelsShowTheBigInstructions) {
    // Levels count from 0, so 0 and 1 are the first two, and 1 and 2 lie on either side of the
    // switch. The prompt is still open from the round before, so each Show has to pick the
    // instructions again.
    for (int level : {0, 1, 2, 5}) {
        SCOPED_TRACE(level);
        Classes::Core::CrossSession::LevelNumber().SetValue(level);
        ShowCounting();
        EXPECT_EQ(swipe->BigInstructions->activeSelf(), level < 2);
        EXPECT_EQ(swipe->StandardInstructions->activeSelf(), level >= 2);
    }
}

}  // namespace
