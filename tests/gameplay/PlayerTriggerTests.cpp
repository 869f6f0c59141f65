// Map trigger volumes: who sets them off, what each kind does, firing once per set-up, the
// authored callbacks, destruction on entry, the author's key and the visualisation; and a
// volume on the route set off by the character gliding through it during playback.
#include "gameplay/PlayerTrigger.h"

#include "engine/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Branch.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameLayers.h"
#include "gameplay/PlayerFixture.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UIBranch.h"

using namespace Classes::Impl::Gameplay;
using Type = PlayerTrigger::PlayerTriggerType;

namespace {

/// Counts the methods called on its object by name.
class CallCounter final : public Engine::Component {
    RAILSHOT_TYPE(CallCounter, "Tests.CallCounter")

public:
    // Each name is copied into a string because a string_view need not outlive the call. Names
    // stay in call order, duplicates included, so a test can compare the whole sequence and catch
    // a callback that ran twice or too early.
    bool InvokeMethod(std::string_view method) override {
        calls.emplace_back(method);
        return true;
    }
    std::vector<std::string> calls;
};

// The helpers build the scene in a fixed order: MakeWalkingPlayer first, because it creates the
// character and its volume, then MakeTrigger. Tests either let playback carry the character into
// the box or hand the volume straight to OnTriggerEnter and OnTriggerExit, which leaves physics
// out of the question being asked.
class PlayerTriggerTest : public GameplayTests::PlayerFixture {
protected:
    PlayerTriggerTest() {
        // Layer settings are static and would otherwise carry over from an earlier test. The reset
        // has to come before Setup, or it would undo what Setup has just arranged.
        Engine::PhysicsLayers::Reset();
        GameLayers::Setup();
    }

    /// The character with its trigger volume (as the player template has it) on a run that
    /// walks from z = 0 to z = 10 in two seconds.
    void MakeWalkingPlayer(bool withMotor = false) {
        // 121 frames at 60 per second cover 0 to 2 seconds. With z = time * 5, frame 60 lies at z
        // = 5, the default place of a trigger, and frame 120 at z = 10.
        std::vector<float> times;
        for (int i = 0; i <= 120; ++i) times.push_back(i / 60.0f);
        auto run = Run(times);
        for (auto& f : run->Timeline.Frames) f.Position.z = f.Time * 5;
        MakePlayer(run, withMotor);
        Engine::GameObject* trigger = scene->CreateGameObject("Trigger");
        // As a child of the character the volume travels with it, so moving the character is
        // enough to carry it into a trigger.
        trigger->SetParent(&player->gameObject(), false);
        trigger->SetLayer(GameLayers::Player);
        volume = trigger->AddComponent<Engine::CapsuleCollider>();
        volume->SetIsTrigger(true);
        // Centred at 0.9 with a height of 1.8, the capsule reaches from the character's feet at y
        // = 0 up to 1.8. That lies within the trigger box's span of -0.5 to 2.5, so a meeting
        // depends on z alone.
        volume->SetCenter({0, 0.9f, 0});
        volume->SetRadius(0.35f);
        volume->SetHeight(1.8f);
        playback->Trigger = volume;
        // The controller prepares its volume when it is enabled.
        playback->SetEnabled(false);
        // MakePlayer made the controller before this volume existed, so it has to go through being
        // enabled once more now that Trigger is filled in.
        playback->SetEnabled(true);
    }
    /// A volume of `type` across the route at `z`, with one enemy, set up as a map load does.
    PlayerTrigger* MakeTrigger(Type type, float z = 5) {
        Engine::GameObject* o = scene->CreateGameObject("PlayerTrigger");
        // The box is 0.5 deep and centred on z, so at the default of 5 it fills 4.75 to 5.25. A
        // character that has not started playing stands at z = 0, well clear of it.
        o->transform().SetPosition({0, 1, z});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({4, 3, 0.5f});
        auto* trigger = o->AddComponent<PlayerTrigger>();
        trigger->TriggerType = type;
        // Every call makes a new enemy and a new listener and points the members at them. After a
        // second call, enemy and counter speak for the newest trigger only; the earlier objects
        // stay in the scene.
        enemy = scene->CreateGameObject("Enemy")->AddComponent<Enemy>();
        // With this setting the enemy waits for a trigger volume, so a started action can be put
        // down to the trigger under test.
        enemy->ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
        trigger->Enemies.emplace_back(enemy);
        counter = scene->CreateGameObject("Listener")->AddComponent<CallCounter>();
        trigger->OnPlayerEnter.push_back({&counter->gameObject(), "Entered"});
        trigger->OnPlayerExit.push_back({&counter->gameObject(), "Left"});
        // The set-up comes last so that it sees the finished trigger. A test that later adds
        // something the set-up has to find must call SetUp again.
        SetUp(*trigger);
        return trigger;
    }
    // Runs the map load step by hand. It may be repeated on the same trigger, which arms it again.
    static void SetUp(PlayerTrigger& t) { t.OnMapLoaded(Maps::MapLoadMode::Instantiated); }
    // Key down and key up each get a frame of their own. Without the step between them both would
    // arrive together, and without the release a second press of the same key would not be a new
    // press.
    void PressKey(const char* key) {
        runtime->GetInput().Queue({Engine::InputEvent::Kind::KeyDown, 0, {0, 0}, key});
        Step();
        runtime->GetInput().Queue({Engine::InputEvent::Kind::KeyUp, 0, {0, 0}, key});
        Step();
    }

    // The scene's objects own these components; the pointers are plain views and stay null until
    // the helper that fills them has run.
    Engine::CapsuleCollider* volume = nullptr;
    Enemy* enemy = nullptr;
    CallCounter* counter = nullptr;
};

TEST_F(PlayerTriggerTest, AVolumeOnTheRouteStartsItsEnemiesWhenTheCharacterGlidesThroughIt) {
    MakeWalkingPlayer();
    PlayerTrigger* trigger = MakeTrigger(Type::InvokeEnemyAction, 5);
    // Frames pass with the character at rest first, to show that a loaded trigger does not go off
    // by itself.
    Step(5);
    EXPECT_FALSE(enemy->IsActionStarted()) << "set off before the run started";
    playback->StartPlaying();
    // The volume's near face is at z = 4.75 and the capsule reaches 0.35 ahead of the character.
    while (player->transform().position().z < 4.0f) {
        Step();
        ASSERT_FALSE(enemy->IsActionStarted()) << "set off early, at z = " << player->transform().position().z;
        ASSERT_LT(playback->Time(), 3.0f) << "the character never reached the volume";
    }
    // From z = 4 the capsule needs 0.4 more to touch the near face, about 0.08 seconds at 5 units
    // a second. After 0.3 seconds the character is near z = 5.5 and contact is certain.
    StepSeconds(0.3f);
    EXPECT_TRUE(enemy->IsActionStarted());
    EXPECT_TRUE(trigger->IsInvoked());
    // The capsule is clear of the far face once z passes 5.25 + 0.35 = 5.6. Two more seconds
    // outlast the run, so the exit must have been reported by then.
    StepSeconds(2);
    EXPECT_FALSE(trigger->IsPlayerInside());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Entered", "Left"}));
}

TEST_F(PlayerTriggerTest, OnlyThePlayersTriggerVolumeOnThePlayerLayerSetsItOff) {
    MakeWalkingPlayer();
    Engine::GameObject* other = scene->CreateGameObject("Other");
    other->SetLayer(GameLayers::Player);
    auto* otherCapsule = other->AddComponent<Engine::CapsuleCollider>();
    const struct {
        const char* name;
        Engine::Collider* collider;
        int layer;
        bool fires;
    } cases[] = {
        {"the player's volume", volume, GameLayers::Player, true},
        {"the player's volume on another layer", volume, GameLayers::Enemy, false},
        {"another collider on the player layer", otherCapsule, GameLayers::Player, false},
        {"the character's body capsule", nullptr, GameLayers::Player, false},
    };
    // The null entry in the table means this capsule. It sits on the character's own object, which
    // shows that belonging to the player is not enough: the collider has to be the one playback
    // holds as its Trigger.
    auto* body = player->gameObject().AddComponent<Engine::CapsuleCollider>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTrigger* trigger = MakeTrigger(Type::InvokeEnemyAction);
        Engine::Collider* collider = c.collider ? c.collider : body;
        // The colliders are shared between cases, so the layer is put back after the call.
        // Otherwise the case that moves the volume to the enemy layer would leave it there for
        // whatever follows.
        const int layer = collider->gameObject().Layer();
        collider->gameObject().SetLayer(c.layer);
        // Called directly so that the trigger's own filter is tested, not the layer rules of the
        // physics step.
        trigger->OnTriggerEnter(*collider);
        collider->gameObject().SetLayer(layer);
        EXPECT_EQ(trigger->IsInvoked(), c.fires);
        EXPECT_EQ(enemy->IsActionStarted(), c.fires);
        EXPECT_EQ(counter->calls.size(), c.fires ? 1u : 0u);
    }
}

TEST_F(PlayerTriggerTest, EachKindDoesItsOwnPartAndEveryKindFiresDuringPlayback) {
    MakeWalkingPlayer();
    const struct {
        Type type;
        bool actionStarted;
        bool visible;
    } cases[] = {
        {Type::InvokeEnemyAction, true, false},
        {Type::MakeEnemyVisible, false, true},
        // Special states and jumps belong to the recording character.
        {Type::PlayerSpecialState, false, false},
        {Type::PlayerJump, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::EnumName(c.type));
        PlayerTrigger* trigger = MakeTrigger(c.type);
        // The enemy is hidden first, so that being visible afterwards can only come from the
        // trigger. For the other kinds it must still be hidden.
        enemy->SetInvisible();
        trigger->OnTriggerEnter(*volume);
        EXPECT_EQ(enemy->IsActionStarted(), c.actionStarted);
        EXPECT_EQ(enemy->IsVisible(), c.visible);
        // The two character kinds change nothing on the enemy in playback, yet they still count as
        // fired and run their callbacks.
        EXPECT_TRUE(trigger->IsInvoked());
        EXPECT_EQ(counter->calls, std::vector<std::string>{"Entered"});
    }
}

TEST_F(PlayerTriggerTest, ItFiresOncePerSetUpAndANewSetUpRearmsIt) {
    MakeWalkingPlayer();
    PlayerTrigger* trigger = MakeTrigger(Type::InvokeEnemyAction);
    trigger->OnTriggerEnter(*volume);
    trigger->OnTriggerExit(*volume);
    // The second entry is ignored because the trigger has already fired. The exit before it was
    // still reported, which is why the list ends in \"Left\".
    trigger->OnTriggerEnter(*volume);
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Entered", "Left"}));

    SetUp(*trigger);
    EXPECT_FALSE(trigger->IsInvoked());
    trigger->OnTriggerEnter(*volume);
    EXPECT_TRUE(trigger->IsInvoked());
    // SetUp keeps the same listener, so the list continues from before. Its third name comes from
    // the entry after the new set-up.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Entered", "Left", "Entered"}));
}

TEST_F(PlayerTriggerTest, DestroyOnEnterRemovesTheVolumeAfterItsCallbacks) {
    MakeWalkingPlayer();
    PlayerTrigger* trigger = MakeTrigger(Type::InvokeEnemyAction);
    trigger->DestroyOnEnter = true;
    // A Ref turns false when its component is destroyed, whereas the raw pointer would dangle and
    // must not be used after the step below.
    Engine::Ref<PlayerTrigger> alive(trigger);
    trigger->OnTriggerEnter(*volume);
    EXPECT_EQ(counter->calls, std::vector<std::string>{"Entered"});
    EXPECT_TRUE(enemy->IsActionStarted());
    Step();
    EXPECT_FALSE(alive);
}

TEST_F(PlayerTriggerTest, AMissingCallbackTargetIsSkippedWithAWarning) {
    MakeWalkingPlayer();
    PlayerTrigger* trigger = MakeTrigger(Type::MakeEnemyVisible);
    // The dead entry goes in front of the working one. If a missing target ended the loop,
    // \"Entered\" would never be recorded.
    trigger->OnPlayerEnter.insert(trigger->OnPlayerEnter.begin(), Engine::ButtonCall{nullptr, "Gone"});
    trigger->OnTriggerEnter(*volume);
    EXPECT_EQ(counter->calls, std::vector<std::string>{"Entered"});
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "the target of OnPlayerEnter 'Gone' is missing"), 1);
}

TEST_F(PlayerTriggerTest, ABranchTriggerOffersItsBranchOnlyWhenBranchesAreSupported) {
    MakeWalkingPlayer();
    // The unsupported case runs first, because the supported one leaves playback paused with an
    // active branch.
    for (const bool supported : {false, true}) {
        SCOPED_TRACE(supported ? "supported" : "not supported");
        Classes::Impl::SDK::RemoteConfig::SetValue(Branch::SupportedKey, supported ? "true" : "false");
        PlayerTrigger* trigger = MakeTrigger(Type::ShowBranch);
        // The branch joins the trigger's object after MakeTrigger has already run the set-up, so
        // the trigger has to find it at entry.
        Branch* branch = trigger->gameObject().AddComponent<Branch>();
        playback->StartPlaying();
        trigger->OnTriggerEnter(*volume);
        EXPECT_TRUE(trigger->IsInvoked());
        EXPECT_EQ(counter->calls, std::vector<std::string>{"Entered"});
        EXPECT_EQ(playback->ActiveBranch(), supported ? branch : nullptr);
        EXPECT_EQ(playback->IsPaused(), supported);
        // HasInstance is asked first, since without support there may be no branch screen to ask.
        // A missing screen then counts as not shown.
        EXPECT_EQ(Classes::Impl::UI::UIBranch::HasInstance() && Classes::Impl::UI::UIBranch::Instance()->IsShown(),
                  supported);
    }
}

TEST_F(PlayerTriggerTest, TheAuthorsKeyTogglesTheVolumeAndSwitchingItOffInsideCountsAsLeaving) {
    MakeWalkingPlayer();
    Engine::GameObject* o = scene->CreateGameObject("KeyTrigger");
    auto* box = o->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    auto* trigger = o->AddComponent<PlayerTrigger>();
    trigger->TriggerType = Type::MakeEnemyVisible;
    // This trigger is built by hand because the key options must be in place before SetUp, which
    // is the step that switches the box off.
    trigger->EnableOnKey = true;
    trigger->EnableKey = "T";
    counter = scene->CreateGameObject("Listener")->AddComponent<CallCounter>();
    trigger->OnPlayerExit.push_back({&counter->gameObject(), "Left"});
    SetUp(*trigger);
    EXPECT_FALSE(box->IsEnabled());

    PressKey("T");
    EXPECT_TRUE(box->IsEnabled());
    trigger->OnTriggerEnter(*volume);
    ASSERT_TRUE(trigger->IsPlayerInside());
    PressKey("T");
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(trigger->IsPlayerInside());
    // OnTriggerExit is not called in this test. The one \"Left\" comes from the key switching the
    // box off with the player still inside.
    EXPECT_EQ(counter->calls, std::vector<std::string>{"Left"});
}

TEST_F(PlayerTriggerTest, TheVisualisationShowsOnlyWhileThePlayerRecords) {
    MakeWalkingPlayer();
    PlayerTrigger* trigger = MakeTrigger(Type::InvokeEnemyAction);
    Engine::GameObject* shape = scene->CreateGameObject("Shape");
    shape->SetParent(&trigger->gameObject(), false);
    auto* renderer = shape->AddComponent<Engine::MeshRenderer>();
    // The shape was added after MakeTrigger had run the set-up, so it is run again to pick up the
    // new renderer.
    SetUp(*trigger);
    for (auto [type, visible] : {std::pair{PlayerControllerType::Realtime, true},
                                 std::pair{PlayerControllerType::Playback, false}}) {
        player->ControllerType = type;
        // The trigger follows the controller type frame by frame, so a change shows after a step.
        // Going from recording to playback also proves that a shown shape is hidden again.
        Step();
        EXPECT_EQ(renderer->IsEnabled(), visible) << Engine::EnumName(type);
    }
}

TEST_F(PlayerTriggerTest, WhileRecordingAZoneHoldsItsStateThroughAQuickExitAndAJumpPadThrowsTheCharacter) {
    MakeWalkingPlayer(true);
    Engine::GameObject* floor = scene->CreateGameObject("Floor");
    // The floor is 0.1 thick and centred at -0.05, which puts its top at y = 0, under the
    // character's feet.
    floor->transform().SetPosition({0, -0.05f, 0});
    floor->AddComponent<Engine::BoxCollider>()->SetSize({20, 0.1f, 40});
    player->ControllerType = Classes::Impl::Gameplay::PlayerControllerType::Realtime;
    auto* recorder = player->RealtimeController();
    Classes::Impl::Gameplay::RealtimeMoveState slide;
    slide.SpeedMlp = 2;
    // The recorder's list holds one state with a speed factor of 2. Neither it nor the first zone
    // sets a type, so the zone finds it through their defaults.
    recorder->SpecialStates = {slide};
    recorder->StartRecording();
    Step(2);

    PlayerTrigger* zone = MakeTrigger(Type::PlayerSpecialState);
    zone->OnTriggerEnter(*volume);
    ASSERT_NE(recorder->CurrentSpecialState(), nullptr);
    zone->OnTriggerExit(*volume);
    // An exit within the guard time is dropped whole: the state stays and no \"Left\" is called.
    // The zone still counts the player as inside, so the later exit can end it.
    EXPECT_NE(recorder->CurrentSpecialState(), nullptr) << "left within the guard time";
    EXPECT_EQ(counter->calls, std::vector<std::string>{"Entered"});
    StepSeconds(PlayerTrigger::SpecialStateExitGuard + 0.1f);
    zone->OnTriggerExit(*volume);
    EXPECT_EQ(recorder->CurrentSpecialState(), nullptr);
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Entered", "Left"}));

    PlayerTrigger* custom = MakeTrigger(Type::PlayerSpecialState);
    custom->StateType = Classes::Impl::Gameplay::SpecialStateType::Custom;
    // A custom zone brings its own state in StateData instead of using the recorder's list. The
    // factor 3 tells the two apart, as the listed state has 2.
    custom->StateData.Type = Classes::Impl::Gameplay::SpecialStateType::Custom;
    custom->StateData.SpeedMlp = 3;
    custom->OnTriggerEnter(*volume);
    ASSERT_NE(recorder->CurrentSpecialState(), nullptr);
    EXPECT_EQ(recorder->CurrentSpecialState()->SpeedMlp, 3);

    // The pad throws along the camera's heading with its own upward strength, ending the state.
    PlayerTrigger* pad = MakeTrigger(Type::PlayerJump);
    pad->JumpImpulse = 2;
    pad->JumpImpulseUp = 5;
    // Taken before the throw, as the distances below are measured from here.
    const Engine::Vector3 start = player->transform().position();
    pad->OnTriggerEnter(*volume);
    EXPECT_EQ(recorder->CurrentSpecialState(), nullptr);
    Step(12);
    ASSERT_FALSE(recorder->RecordingEvents().empty());
    EXPECT_EQ(recorder->RecordingEvents().front().Type, RecordEventType::ImpulseAdded);
    // The limits are loose lower bounds. They prove a throw up and forward without tying the test
    // to the exact path of the character.
    EXPECT_GT(player->transform().position().y - start.y, 0.25f);
    EXPECT_GT(player->transform().position().z - start.z, 0.2f);
}

}  // namespace
