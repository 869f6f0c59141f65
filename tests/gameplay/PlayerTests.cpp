// The player's part of recorded events, its weapons and its statistics.
#include "gameplay/Player.h"

#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/PlayerFixture.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/GameLayers.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponPickup.h"
#include "gameplay/World.h"

using namespace Classes::Impl::Gameplay;

namespace {

// Feeds recorded events straight to the player and watches the results through the slow motion,
// the held weapon and the triggers sent. The weapon list of the world starts empty, so a test that
// needs a weapon has to call Templates before MakePlayer.
class PlayerEventsTest : public GameplayTests::PlayerFixture {
protected:
    PlayerEventsTest() {
        world = scene->CreateGameObject("World")->AddComponent<World>();
        // Tests change the stored type, so each one starts from a known value instead of what
        // another left behind.
        Weapon::SetStoredWeaponType(WeaponType::Shotgun);
        Events::WeaponTrigger.Add(this, [this](Weapon* w, WeaponTriggers t) {
            // A trigger sent without a weapon is noted under Shotgun, so the type alone does not
            // prove that a shotgun was held.
            triggers.push_back({w ? w->Type : WeaponType::Shotgun, t});
        });
    }
    /// Weapon templates of these types, in this order, as the world's list.
    void Templates(std::initializer_list<WeaponType> types) {
        for (WeaponType type : types) {
            Engine::GameObject* go = scene->CreateGameObject(std::string(Engine::EnumName(type)));
            go->SetActive(false);
            go->AddComponent<Weapon>()->Type = type;
            world->WeaponTemplates.emplace_back(go->GetComponent<Weapon>());
        }
    }
    // Takes the list by value so that a test can write the events in braces at the call.
    void Process(std::vector<RecordEvent> events) { player->ProcessEvents(events); }

    World* world = nullptr;
    std::vector<std::pair<WeaponType, WeaponTriggers>> triggers;
};

TEST_F(PlayerEventsTest, ASlowMotionOutLeavesAPhaseWithAKillTargetRunningDuringPlaybackOnly) {
    const struct {
        PlayerControllerType controller;
        bool stillRunning;
    } cases[] = {{PlayerControllerType::Playback, true}, {PlayerControllerType::Realtime, false}};
    MakePlayer(Run({0}));
    for (auto c : cases) {
        player->ControllerType = c.controller;
        // Two targets are named and neither is killed, so the phase is unfinished when the
        // recorded end arrives. Playback keeps it running, while live control ends it.
        slowmotion->In(2, "a,b", false);
        Process({Event(0, RecordEventType::SlowMotionOut)});
        EXPECT_EQ(slowmotion->IsInSlowmo(), c.stillRunning) << Engine::EnumName(c.controller);
        // In the playback round the phase is still running and would make the next start a no-op.
        slowmotion->Out(true);
    }
}

TEST_F(PlayerEventsTest, ASlowMotionInWhileOneRunsChangesNothingNotEvenTheWeapon) {
    Templates({WeaponType::Shotgun});
    MakePlayer(Run({0}));
    ASSERT_NE(player->GetWeapon(), nullptr);
    // The weapon starts hidden, because showing it is the side effect a slow motion would have if
    // it were not ignored.
    player->GetWeapon()->HideImmidiately();
    slowmotion->In(1, "x", false);
    // Forgets the triggers of the setup, so that the list below holds just what the event caused.
    triggers.clear();
    Process({Event(0, RecordEventType::SlowMotionIn, {3, 0}, "y")});
    // Number and target both still belong to the first phase: the second one neither replaced it
    // nor was queued.
    EXPECT_EQ(slowmotion->SlowMoNumber(), 1);
    EXPECT_EQ(slowmotion->EnemiesIds(), std::vector<std::string>{"x"});
    EXPECT_TRUE(player->GetWeapon()->IsInHideState());
    EXPECT_TRUE(triggers.empty());
}

TEST_F(PlayerEventsTest, ASlowMotionInShowsAHiddenWeaponOrGivesTheStoredOne) {
    Templates({WeaponType::Shotgun, WeaponType::Crossbow});
    MakePlayer(Run({0}));
    player->GetWeapon()->HideImmidiately();
    triggers.clear();
    Process({Event(0, RecordEventType::SlowMotionIn, {1}, "x")});
    EXPECT_FALSE(player->GetWeapon()->IsInHideState());
    EXPECT_EQ(triggers, (decltype(triggers){{WeaponType::Shotgun, WeaponTriggers::Show}}));
    // Without ending this phase the second event would be skipped as a slow motion within another.
    slowmotion->Out(true);

    // Crossbow is second in the list, so getting it shows that the stored type decides and not the
    // order of the templates.
    Weapon::SetStoredWeaponType(WeaponType::Crossbow);
    player->DestroyWeapon();
    triggers.clear();
    Process({Event(0, RecordEventType::SlowMotionIn, {1}, "x")});
    ASSERT_NE(player->GetWeapon(), nullptr);
    EXPECT_EQ(player->GetWeapon()->Type, WeaponType::Crossbow);
    EXPECT_EQ(triggers, (decltype(triggers){{WeaponType::Crossbow, WeaponTriggers::Show}}));
}

TEST_F(PlayerEventsTest, ARecordedSlowMotionWithoutDataEndsAtOnceDuringPlayback) {
    MakePlayer(Run({0}));
    int outs = 0;
    Events::SlowMotionOut.Add(this, [&] { ++outs; });
    // No data means no number of kills, seen below as -1. With nothing to wait for, playback opens
    // and closes the phase within this one call.
    Process({Event(0, RecordEventType::SlowMotionIn)});
    EXPECT_EQ(slowmotion->TargetKills(), -1);
    EXPECT_FALSE(slowmotion->IsInSlowmo());
    EXPECT_EQ(outs, 1);
}

TEST_F(PlayerEventsTest, AWeaponTriggerNeedsExactlyOneSlot) {
    Templates({WeaponType::Shotgun});
    MakePlayer(Run({0}));
    triggers.clear();
    // The first event has two values and is ignored although both would be valid triggers alone.
    // The second has the single value 0, which means inspect.
    Process({Event(0, RecordEventType::WeaponTrigger, {2, 1}), Event(0, RecordEventType::WeaponTrigger, {0})});
    EXPECT_EQ(triggers, (decltype(triggers){{WeaponType::Shotgun, WeaponTriggers::Inspect}}));
    EXPECT_TRUE(player->GetWeapon()->IsInspecting());
}

TEST_F(PlayerEventsTest, NextWeaponCyclesTheTemplatesAndFallsBackToTheShotgun) {
    Templates({WeaponType::Shotgun, WeaponType::Crossbow, WeaponType::FirePistol});
    MakePlayer(Run({0}));
    // The first row steps forward, the second wraps from the end to the start, and the third
    // begins with empty hands.
    const struct {
        std::optional<WeaponType> held;
        WeaponType next;
    } cases[] = {{WeaponType::Shotgun, WeaponType::Crossbow},
                 {WeaponType::FirePistol, WeaponType::Shotgun},
                 {std::nullopt, WeaponType::Shotgun}};
    for (auto c : cases) {
        if (c.held)
            player->SetWeapon(*c.held, false);
        else
            player->DestroyWeapon();
        player->NextWeapon();
        ASSERT_NE(player->GetWeapon(), nullptr);
        EXPECT_EQ(player->GetWeapon()->Type, c.next);
    }
}

TEST_F(PlayerEventsTest, ARunWithoutAStartWeaponTakesTheWeaponAway) {
    Templates({WeaponType::Shotgun});
    auto run = Run({0});
    // A template is available, so the missing weapon comes from this flag and not from an empty
    // list.
    run->Timeline.HasStartWeapon = false;
    MakePlayer(run);
    EXPECT_FALSE(player->HasStartWeapon);
    EXPECT_EQ(player->GetWeapon(), nullptr);
}

TEST_F(PlayerEventsTest, DieKillsAtOnceDuringPlaybackAndIsIgnoredWhileRecording) {
    Templates({WeaponType::Shotgun});
    for (auto controller : {PlayerControllerType::Realtime, PlayerControllerType::Playback}) {
        SCOPED_TRACE(Engine::EnumName(controller));
        MakePlayer(Run({0}));
        player->ControllerType = controller;
        int deaths = 0;
        // The listener refers to a counter that lives for one round, so it is removed in the same
        // round, right after the death.
        Events::PlayerDeath.Add(this, [&] { ++deaths; });
        // A running slow motion shows the difference: death ends it, and an ignored death leaves
        // it alone.
        slowmotion->In(2, "a", false);
        player->Die(nullptr);
        Events::PlayerDeath.Remove(this);
        const bool dies = controller == PlayerControllerType::Playback;
        EXPECT_EQ(deaths, dies ? 1 : 0);
        // Death takes effect within the call, without a frame in between: the hit is noted, the
        // weapon is gone and the slow motion is over.
        EXPECT_EQ(player->IsDeathBulletHit(), dies);
        EXPECT_EQ(player->GetWeapon() == nullptr, dies);
        EXPECT_EQ(slowmotion->IsInSlowmo(), !dies);
        // A new map load clears the death.
        player->OnMapLoaded(Maps::MapLoadMode::Instantiated);
        EXPECT_FALSE(player->IsDeathStarted());
        // Still running after the recording round, so it is ended before the next player is made.
        slowmotion->Out(true);
        Engine::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(PlayerEventsTest, KillsAreCountedAndANewMapStartsFromZero) {
    MakePlayer(Run({0}));
    auto* enemy = scene->CreateGameObject("Enemy")->AddComponent<Enemy>();
    enemy->Die();
    EXPECT_EQ(player->KillCount(), 1);
    // Sends the same event a map load sends, without loading one, and the count goes back to zero.
    Events::OnMapWasLoaded();
    EXPECT_EQ(player->KillCount(), 0);
}

}  // namespace

namespace {

// Adds pickups to the fixture above and reuses its templates and event helper.
class PlayerPickupTest : public PlayerEventsTest {
protected:
    // Builds a filled pickup with a sphere of 0.3 and one model for its weapon. The weapon is set
    // after the model is listed, so the pickup has something to show.
    WeaponPickup* Pickup(Engine::Vector3 at) {
        Engine::GameObject* go = scene->CreateGameObject("Pickup");
        go->SetLayer(GameLayers::WeaponPickup);
        go->transform().SetPosition(at);
        go->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        auto* pickup = go->AddComponent<WeaponPickup>();
        pickup->Weapon = WeaponType::AssaultRifle03;
        Engine::GameObject* model = scene->CreateGameObject("Model");
        model->transform().SetParent(&go->transform(), false);
        pickup->Models.push_back({WeaponType::AssaultRifle03, model});
        pickup->SetHasWeapon(true);
        return pickup;
    }
};

TEST_F(PlayerPickupTest, ARecordedPickupEmptiesThePickupsInReachAndGivesTheRecordedWeapon) {
    GameLayers::Setup();
    Templates({WeaponType::Shotgun, WeaponType::AssaultRifle03});
    MakePlayer(Run({0}));
    // During playback the reach is 0.4 × 4 units around the player's feet.
    WeaponPickup* near = Pickup(player->transform().position() + Engine::Vector3(1.2f, 0.5f, 0));
    // About 3.04 away; even the nearest point of its sphere, some 2.7 away, is out of reach.
    WeaponPickup* far = Pickup(player->transform().position() + Engine::Vector3(3, 0.5f, 0));
    runtime->RunFrames(1);
    ASSERT_TRUE(near->Models[0].Model->activeSelf());

    // The weapon type travels as a number in the event's data, like the other event values.
    Process({Event(0, RecordEventType::WeaponPickup, {float(WeaponType::AssaultRifle03)})});
    EXPECT_FALSE(near->HasWeapon());
    EXPECT_FALSE(near->Models[0].Model->activeSelf());
    EXPECT_TRUE(far->HasWeapon());
    ASSERT_NE(player->GetWeapon(), nullptr);
    EXPECT_EQ(player->GetWeapon()->Type, WeaponType::AssaultRifle03);

    // Setting the pickup up for a newly loaded map fills it again, and its model comes back.
    near->Setup(Maps::MapLoadMode::Instantiated);
    EXPECT_TRUE(near->Models[0].Model->activeSelf());
}

}  // namespace

namespace {

TEST_F(PlayerEventsTest, TheHeldWeaponsHandsTakeTheMapsMaterialTwoFramesAfterItIsGivenAndTheirOwnWithoutOne) {
    Templates({WeaponType::Shotgun});
    Weapon* shotgun = world->WeaponTemplates[0].Get();
    Engine::GameObject* glove = scene->CreateGameObject("Glove");
    glove->SetParent(&shotgun->gameObject(), false);
    auto* hands = glove->AddComponent<Engine::MeshRenderer>();
    const auto own = std::make_shared<Engine::Material>();
    hands->SharedMaterial = own;
    // The template refers to a renderer on its own child. The copy given to the player must refer
    // to the matching renderer in the copy, which is checked below.
    shotgun->HandsRenderer = {hands};
    MakePlayer(Run({0}));
    player->SetWeapon(WeaponType::Shotgun, false);
    Engine::MeshRenderer* held = player->GetWeapon()->HandsRenderer[0].Get();
    ASSERT_NE(held, nullptr);
    // If both were the same renderer, changing the hands of the held weapon would change the
    // template and all later copies.
    ASSERT_NE(held, hands);

    const auto custom = std::make_shared<Engine::Material>();
    held->SharedMaterial = custom;  // as a map's custom hands would have made it
    // The material is applied two frames after the weapon is given, so three frames are enough to
    // see it.
    runtime->RunFrames(3);
    EXPECT_EQ(held->SharedMaterial, own) << "no loaded map: the hands keep their own material";
    player->GetWeapon()->SetHandsCustomMaterialIfNeeded(custom);
    EXPECT_EQ(held->SharedMaterial, custom);
    // Null brings back the weapon's own material, although the renderer had been overwritten: the
    // weapon must remember it apart from the renderer.
    player->GetWeapon()->SetHandsCustomMaterialIfNeeded(nullptr);
    EXPECT_EQ(held->SharedMaterial, own);
}

}  // namespace
