// Screen groups following the game state, the blink, the loading screen and the restart button.
#include <gtest/gtest.h>

#include "core/GameScheduler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Door.h"
#include "gameplay/Game.h"
#include "gameplay/GameFixture.h"
#include "ui/LevelScreensFixture.h"
#include "gameplay/MapProvider.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "presentation/UserArt.h"
#include "ui/UIBlinker.h"
#include "ui/UIGameplay.h"
#include "ui/UIGameplayGroup.h"
#include "ui/UILoading.h"
#include "ui/UIRestart.h"
#include "ui/shop/UIShop.h"

using namespace Classes::Impl;
using UI::UIGameplayGroup;

namespace {

// Adds three screen groups, a blinker and a loading screen to the level fixture. They are assigned
// before the first frame, because the screens' rules look for their groups when they start.
class ScreensTest : public UiTests::LevelScreensFixture {
protected:
    ScreensTest() {
        gameplay->Completed = Group("completed");
        gameplay->BeforeRun = Group("beforeRun");
        gameplay->Run = Group("run");
        auto* blink = scene->CreateGameObject("blink");
        blink->AddComponent<Engine::Image>();
        blinker = blink->AddComponent<UI::UIBlinker>();
        auto* loadingObject = scene->CreateGameObject("loading");
        loading = loadingObject->AddComponent<UI::UILoading>();
        loadingUI = scene->CreateGameObject("loadingUI");
        loading->UI = loadingUI;
        loading->LevelNumber = scene->CreateGameObject("caption")->AddComponent<Engine::Text>();
        // The timings expected of the loading screen below depend on this minimum of one second.
        loading->MinLoadingTime = 1;
    }
    // A group starts fully transparent, so a test that finds it opaque has seen a real fade in.
    UIGameplayGroup* Group(const char* name) {
        Engine::GameObject* o = scene->CreateGameObject(name);
        o->AddComponent<Engine::CanvasGroup>()->Alpha = 0;
        return o->AddComponent<UIGameplayGroup>();
    }
    // Needs a loaded map, so call it only after the first Step().
    Gameplay::Door* Exit() {
        return Gameplay::Maps::Map::Loaded()->gameObject().FindChild("Exit")->GetComponent<Gameplay::Door>();
    }

    UI::UIBlinker* blinker = nullptr;
    UI::UILoading* loading = nullptr;
    Engine::GameObject* loadingUI = nullptr;
};

TEST_F(ScreensTest, TheCompletedScreenFadesInOnlyAfterASecondOfRealTime) {
    Step();
    Gameplay::Events::OnDoorKicked(Exit());
    // At a scale of 0.1 the 1.1 s waited below are only 0.11 s of game time, so a delay counted in
    // scaled time would not have ended.
    runtime->GetClock().SetTimeScale(0.1f);  // slow motion does not stretch the delay
    StepSeconds(0.9f);
    EXPECT_FALSE(gameplay->Completed->ShouldBeVisible);
    EXPECT_FALSE(gameplay->Completed->gameObject().activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(gameplay->Completed->ShouldBeVisible);
    EXPECT_FALSE(gameplay->BeforeRun->ShouldBeVisible);
    runtime->GetClock().SetTimeScale(1);
    StepSeconds(1.0f);
    EXPECT_GT(gameplay->Completed->Alpha(), 0.95f);
}

// Visibility ends in two stages: the group first fades while its object is still active, and the
// object is switched off only when the fade is over. One frame and then 1.5 s after the start of
// play sample both stages.
TEST_F(ScreensTest, HiddenGroupsFadeOutAndThenSwitchOff) {
    Step();
    StepSeconds(1.0f);
    EXPECT_GT(gameplay->BeforeRun->Alpha(), 0.95f);
    Gameplay::Events::OnPlaybackStarted();
    Step();
    EXPECT_TRUE(gameplay->BeforeRun->gameObject().activeSelf());  // still fading
    StepSeconds(1.5f);
    EXPECT_FALSE(gameplay->BeforeRun->gameObject().activeSelf());
    EXPECT_TRUE(gameplay->Run->gameObject().activeSelf());
}

TEST_F(ScreensTest, AnOpenShopMakesEveryGroupTransparentAtOnce) {
    Step();
    StepSeconds(1.0f);
    UI::Shop::UIShop::SetShown(true);
    Step();
    // Exact zero after a single frame shows that the shop cuts the groups off instead of fading
    // them.
    EXPECT_EQ(gameplay->BeforeRun->Alpha(), 0.0f);
    EXPECT_EQ(gameplay->Run->Alpha(), 0.0f);
    // The shown flag is set through a static call, not on an object of this scene, so the test
    // clears it itself. The checks above are EXPECTs so that a failure still reaches this line.
    UI::Shop::UIShop::SetShown(false);
    StepSeconds(1.0f);
    EXPECT_GT(gameplay->BeforeRun->Alpha(), 0.95f);
}

TEST_F(ScreensTest, ThePaintSceneHidesEveryGroupWhileItIsOpen) {
    Engine::GameObject* paintScene = scene->CreateGameObject("paintScene");
    paintScene->SetActive(false);
    scene->CreateGameObject("userArt")->AddComponent<Presentation::UserArt>()->PaintScene = paintScene;
    Step();
    StepSeconds(1.0f);
    ASSERT_TRUE(gameplay->BeforeRun->ShouldBeVisible);
    paintScene->SetActive(true);
    StepSeconds(1.0f);
    // Unlike the shop, which only makes the groups transparent, the paint scene withdraws their
    // visibility, so they fade out and their objects go inactive.
    for (UIGameplayGroup* group : {gameplay->BeforeRun.Get(), gameplay->Run.Get()}) {
        EXPECT_FALSE(group->ShouldBeVisible) << group->gameObject().Name();
        EXPECT_FALSE(group->gameObject().activeSelf()) << group->gameObject().Name();
    }
    paintScene->SetActive(false);
    StepSeconds(1.0f);
    EXPECT_GT(gameplay->BeforeRun->Alpha(), 0.95f);
    // The Run group is meant to be visible before play as well, so it returns together with
    // BeforeRun.
    EXPECT_TRUE(gameplay->Run->ShouldBeVisible);
}

TEST_F(ScreensTest, ASecondRestartTapBeforeTheReloadDoesNothing) {
    Step();
    int loads = 0;
    // Subscribed after the first Step(), so the level's initial load is not counted and the
    // counter holds restarts only.
    Gameplay::Events::MapWasLoaded.Add(this, [&] { ++loads; });
    auto* restart = scene->CreateGameObject("restart")->AddComponent<UI::UIRestart>();
    restart->OnClick();
    restart->OnClick();
    StepSeconds(1.0f);
    EXPECT_EQ(loads, 1);
    restart->OnClick();  // allowed again once the reload began
    StepSeconds(1.0f);
    EXPECT_EQ(loads, 2);
}

TEST_F(ScreensTest, ABlinkFadesUpHoldsAndFadesDownThenCallsBack) {
    Step();
    UI::UIBlinker::BlinkInfo info;
    info.InTime = 0.2f;
    info.FadedTime = 0.1f;
    info.OutTime = 0.2f;
    info.MaxAlpha = 0.8f;
    std::vector<std::string> calls;
    blinker->StartBlink(info, [&] { calls.push_back("in"); }, [&] { calls.push_back("out"); }, true);
    // The blink rises until 0.2 s, holds until 0.3 s and falls until 0.5 s. The samples are at 0.1
    // s, where half of 0.8 is 0.4, at 0.25 s inside the hold, and at 0.55 s after the end.
    StepSeconds(0.1f);
    EXPECT_NEAR(blinker->OverlayAlpha(), 0.4f, 0.05f);
    StepSeconds(0.15f);
    // The first callback runs once the screen is fully covered, the second only after the overlay
    // is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"in"}));
    EXPECT_NEAR(blinker->OverlayAlpha(), 0.8f, 1e-4f);
    StepSeconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(blinker->IsCurrentlyBlinking());
    EXPECT_EQ(blinker->OverlayAlpha(), 0.0f);
}

TEST_F(ScreensTest, AReplacedBlinkNeverCallsItsCoverCallback) {
    Step();
    bool firstIn = false;
    UI::UIBlinker::BlinkInfo info;
    blinker->StartBlink(info, [&] { firstIn = true; }, nullptr, true);
    Step();
    // Starts one frame into the first blink, before it has covered the screen. The first blink's
    // callback must be dropped, not passed on to the new one, and half a second is waited to catch
    // a late call.
    blinker->StartBlink(info, nullptr, nullptr, true);
    StepSeconds(0.5f);
    EXPECT_FALSE(firstIn);
}

TEST_F(ScreensTest, TheLoadingScreenHonoursItsMinimumTimeAndHideAsap) {
    StepSeconds(3.0f);  // the start-up sequence has ended
    // When the hide starts, measured from the start of the sequence.
    struct Case {
        UI::UILoading::LoadingShowMode mode;
        bool hideAsap;
        float atLeast, atMost;
    } cases[] = {
        {UI::UILoading::LoadingShowMode::ShowImmidiately, false, 2.3f, 2.35f},
        {UI::UILoading::LoadingShowMode::ShowWithAnimation, false, 1.0f, 1.05f},
        {UI::UILoading::LoadingShowMode::ShowImmidiately, true, 0.0f, 0.45f},
    };
    // Each case runs a full sequence on the same loading screen, so it relies on the one before
    // having hidden completely. The 3 s wait exceeds the latest permitted hide start of 2.35 s and
    // leaves time for the hide itself.
    for (auto& c : cases) {
        float start = runtime->GetClock().realtimeSinceStartup();
        // Stays -1 if the hide callback never runs, which the ASSERT below tells apart from a real
        // time.
        float hideStarted = -1;
        bool shown = false, hidden = false;
        loading->StartLoadingSequence(
            c.mode, 2, [&] { shown = true; }, [&] { hideStarted = runtime->GetClock().realtimeSinceStartup(); },
            [&] { hidden = true; }, c.hideAsap, nullptr);
        StepSeconds(3.0f);
        const float hideAt = hideStarted;
        EXPECT_TRUE(shown);
        EXPECT_TRUE(hidden);
        ASSERT_GT(hideAt, 0) << int(c.mode) << c.hideAsap;
        EXPECT_GE(hideAt - start, c.atLeast) << int(c.mode) << c.hideAsap;
        EXPECT_LE(hideAt - start, c.atMost) << int(c.mode) << c.hideAsap;
        EXPECT_FALSE(loadingUI->activeSelf());
        EXPECT_TRUE(UI::UILoading::IsHided());
        // The sequence was given level number 2, counted from zero, so the caption reads 3.
        EXPECT_EQ(loading->LevelNumber->Content, "LEVEL 3");
    }
}

TEST_F(ScreensTest, TheLoadingScreenWaitsForItsCallerAndNamesTestMaps) {
    StepSeconds(3.0f);  // the start-up sequence has ended
    bool canHide = false;
    loading->StartLoadingSequence(UI::UILoading::LoadingShowMode::ShowImmidiately, 0, nullptr, nullptr, nullptr, false,
                                  [&] { return canHide; });
    // Five seconds is far beyond the minimum time, so only the caller's condition can still be
    // holding the screen up.
    StepSeconds(5.0f);
    EXPECT_TRUE(loadingUI->activeSelf());
    canHide = true;
    StepSeconds(0.5f);
    EXPECT_FALSE(loadingUI->activeSelf());

    // Starts over with a fresh runtime. The fixture's pointers, such as loading, gameplay and
    // blinker, refer to objects of the old one and must not be used from here on, which is why new
    // objects are created below.
    runtime.reset();
    StartRuntime(content.Path());
    // A map placed directly in the scene, with no catalogue assigned to the game, is what counts
    // as a test level and gets the fixed caption.
    scene->CreateGameObject("placed")->AddComponent<Gameplay::Maps::Map>();
    scene->CreateGameObject("world")->AddComponent<Gameplay::World>();
    scene->CreateGameObject("game")->AddComponent<Gameplay::Game>();
    auto* testLoading = scene->CreateGameObject("loading")->AddComponent<UI::UILoading>();
    testLoading->LevelNumber = scene->CreateGameObject("caption")->AddComponent<Engine::Text>();
    Step();  // Game starts the placed map behind the loading screen
    EXPECT_EQ(testLoading->LevelNumber->Content, "TEST LEVEL");
}

}  // namespace
