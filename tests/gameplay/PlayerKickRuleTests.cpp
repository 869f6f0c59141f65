// How the player makes a recorded kick: at once, or through the swipe prompt when the remote
// kick variant asks for it and the run baked the door's motion.
#include "engine/Input.h"
#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/VirtualCamera.h"
#include "gameplay/DoorBakedMotion.h"
#include "gameplay/PlayerFixture.h"
#include "gameplay/PlayerKick.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UIKickSwipe.h"

using namespace Classes::Impl::Gameplay;
using Classes::Impl::UI::UIKickSwipe;

namespace {

class PlayerKickRuleTest : public GameplayTests::PlayerFixture {
protected:
    /// The character with a kicking leg whose animation holds the kick until it completes.
    void MakeKicker() {
        // The kick is due at 0.05 s, so a tenth of a second of playback reaches it. The second
        // frame at 10 s keeps the run going well past what these tests step through.
        auto run = Run({0, 10}, {Event(0.05f, RecordEventType::Kick, {}, "door-1")});
        DoorBakedMotion motion;
        // A door id alone is enough to count as a baked motion here; the motion holds no frames.
        motion.DoorId = "door-1";
        run->Timeline.DoorsMotions.push_back(motion);
        MakePlayer(run);
        Engine::GameObject* leg = scene->CreateGameObject("KickLeg");
        leg->SetParent(&player->gameObject(), false);
        kick = leg->AddComponent<PlayerKick>();
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->Layers.emplace_back();
        controller->Layers.back().States.push_back({});
        controller->Layers.back().States.back().Name = PlayerKick::KickState;
        leg->AddComponent<Engine::Animator>()->SetController(controller);
        swipe = scene->CreateGameObject("KickSwipe")->AddComponent<UIKickSwipe>();
    }
    // Queues one event for finger 0 at a screen position and runs a frame, so a press and the move
    // after it are taken in by separate frames.
    void Finger(Engine::InputEvent::Kind kind, Engine::Vector2 at) {
        runtime->GetInput().Queue({kind, 0, at, {}, 0});
        Step();
    }

    PlayerKick* kick = nullptr;
    UIKickSwipe* swipe = nullptr;
};

TEST_F(PlayerKickRuleTest, TheRemoteVariantAndTheSwipeSettingChooseBetweenKickingAtOnceAndThePrompt) {
    const struct {
        const char* variant;  // null: not set
        bool swipeAlways;
        const char* payload;
        bool prompt;
    } cases[] = {
        {nullptr, false, "door-1", false},  // "dflt" by default
        {"dflt", false, "door-1", false},   {"swipe", false, "door-1", true},
        {"swipe", false, "elsewhere", false},  // no baked motion: an ordinary kick at once
        {"dflt", true, "door-1", true},     {"dflt", true, "elsewhere", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.variant ? c.variant : "unset") << " swipeAlways " << c.swipeAlways
                                        << " " << c.payload);
        // Values set by an earlier row would otherwise stay, and the row with a null variant would
        // not test the default.
        Classes::Impl::SDK::RemoteConfig::Reset();
        if (c.variant) Classes::Impl::SDK::RemoteConfig::SetValue(Player::KickVariantKey, c.variant);
        MakeKicker();
        // This setting overrides both other conditions: with it on, the prompt appears even for
        // "dflt" with a door that has no baked motion.
        swipe->SwipeAlways = c.swipeAlways;
        // Only the event is redirected; the baked motion keeps the id "door-1". With the payload
        // "elsewhere" the lookup therefore finds no motion for the kicked door.
        playback->RecordAsset->Timeline.Events[0].PayloadId = c.payload;
        playback->StartPlaying();
        StepSeconds(0.1f);
        // The two outcomes exclude each other: either the leg is kicking and the run goes on, or
        // the prompt is up and the run is paused with no kick yet.
        EXPECT_EQ(kick->IsKicking(), !c.prompt);
        EXPECT_EQ(swipe->IsShown(), c.prompt);
        EXPECT_EQ(playback->IsPaused(), c.prompt);
        // The leg goes with the player it hangs on, but the prompt is an object of its own and has
        // to be destroyed separately. The next row builds both anew.
        Engine::DestroyImmediate(&player->gameObject());
        Engine::DestroyImmediate(&swipe->gameObject());
    }
}

TEST_F(PlayerKickRuleTest, ThePromptHoldsTheRunUntilTheSwipeThenKicks) {
    Classes::Impl::SDK::RemoteConfig::SetValue(Player::KickVariantKey, "swipe");
    MakeKicker();
    playback->StartPlaying();
    StepSeconds(0.1f);
    ASSERT_TRUE(swipe->IsShown());
    // The clock is read after the pause has begun, so the comparison below does not depend on the
    // exact frame in which the kick came due.
    const float held = playback->Time();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(playback->Time(), held);
    EXPECT_FALSE(kick->IsKicking());
    Finger(Engine::InputEvent::Kind::FingerDown, {100, 100});
    // The press alone does not have to trigger anything; this move of 30 units along y completes
    // the swipe, and the kick starts within the same frame.
    Finger(Engine::InputEvent::Kind::FingerMove, {100, 130});
    EXPECT_TRUE(kick->IsKicking());
    EXPECT_FALSE(playback->IsPaused());
    // The run is released during the swipe's frame, so the clock is compared after one further
    // frame.
    Step();
    EXPECT_GT(playback->Time(), held);
}

TEST_F(PlayerKickRuleTest, WhileThePromptIsShownTheCameraRollsLevel) {
    Classes::Impl::SDK::RemoteConfig::SetValue(Player::KickVariantKey, "swipe");
    MakeKicker();
    // Giving all frames the same roll makes the recorded value 20 whichever frame is picked, so a
    // level camera can come only from the prompt.
    for (RecordFrame& f : playback->RecordAsset->Timeline.Frames) f.CameraDutch = 20;
    playback->StartPlaying();
    StepSeconds(0.1f);
    ASSERT_TRUE(swipe->IsShown());
    // The roll changes gradually, so it gets a second to settle before it is measured. The run
    // itself stands still meanwhile.
    StepSeconds(1);
    EXPECT_NEAR(player->VirtualCamera->Dutch, 0, 0.1f);
    Finger(Engine::InputEvent::Kind::FingerDown, {100, 100});
    Finger(Engine::InputEvent::Kind::FingerMove, {100, 130});
    StepSeconds(1);
    // Once the swipe lets the run go on, the camera returns to the recorded roll, which shows that
    // the prompt overrides the frames without changing them.
    EXPECT_NEAR(player->VirtualCamera->Dutch, 20, 0.1f);
}

}  // namespace

namespace {

// Runs against the real player prefab instead of the hand-built leg above, because the foot
// reference lives in the content and not in code.
class PlayerKickContentTest : public GameplayTests::GameFixture {};

TEST_F(PlayerKickContentTest, TheShippedLegNamesItsFootBoneAsTheKickingFoot) {
    StartRuntime();
    std::shared_ptr<Engine::Prefab> prefab = runtime->GetResources().LoadPrefab("Player/Player");
    ASSERT_TRUE(prefab);
    Engine::GameObject* player = Engine::Instantiate(*prefab->Root(), nullptr);
    ASSERT_NE(player, nullptr);
    PlayerKick* kick = player->GetComponentInChildren<PlayerKick>(true);
    ASSERT_NE(kick, nullptr);
    // The foot is a reference stored in the prefab. It has to resolve to a bone of the
    // instantiated copy, and a null here means the content does not name one.
    Engine::Transform* foot = kick->KickFeet();
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->gameObject().Name(), "Foot");
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
}

}  // namespace
