// The player's own per-frame work: switching weapons with the secondary mouse button, the room
// under it and the idle effect at level start.
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "gameplay/GameLayers.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerFixture.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "presentation/Room.h"

using namespace Classes::Impl::Gameplay;
using Classes::Impl::Presentation::Room;

namespace {

// Adds to the player fixture what the player's frame work needs: a world with two weapon
// templates, rooms with floors to stand on, an idle effect and queued key input. The world must
// exist before MakePlayer, since the player gets its weapon there, whereas GiveIdleEffect needs
// the player first and so comes after it.
class PlayerFrameTest : public GameplayTests::PlayerFixture {
protected:
    PlayerFrameTest() {
        world = scene->CreateGameObject("World")->AddComponent<World>();
        for (WeaponType type : {WeaponType::Shotgun, WeaponType::Crossbow}) {
            Engine::GameObject* go = scene->CreateGameObject(std::string(Engine::EnumName(type)));
            // The templates are only sources for the player's weapons and stay inactive
            // themselves.
            go->SetActive(false);
            go->AddComponent<Weapon>()->Type = type;
            world->WeaponTemplates.emplace_back(go->GetComponent<Weapon>());
        }
        // The stored type decides which weapon a new player holds, so every test begins with the
        // Shotgun.
        Weapon::SetStoredWeaponType(WeaponType::Shotgun);
    }

    /// A room object with a 10 x 10 floor slab centred at `at` (top at at.y) on `layer`.
    Room* MakeRoom(const char* name, Engine::Vector3 at, int layer) {
        Engine::GameObject* go = scene->CreateGameObject(name);
        go->transform().SetPosition(at);
        Room* room = go->AddComponent<Room>();
        // The collider sits on a child while the Room is on its parent, so finding the room from a
        // ground hit means searching upwards from the floor.
        Engine::GameObject* floor = scene->CreateGameObject("Floor");
        floor->SetParent(go, false);
        floor->SetLayer(layer);
        // The slab is 0.1 thick, so lowering its centre by half of that puts the top at the room's
        // own height.
        floor->transform().SetLocalPosition({0, -0.05f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({10, 0.1f, 10});
        return room;
    }
    /// The idle effect's particle system (with a child system) and its two sounds, under the player.
    void GiveIdleEffect() {
        Engine::GameObject* fxObject = scene->CreateGameObject("PissingFX");
        fxObject->SetActive(false);  // the effect turns it on
        fxObject->SetParent(&player->gameObject(), false);
        fx = fxObject->AddComponent<Engine::ParticleSystem>();
        Engine::GameObject* drops = scene->CreateGameObject("Drops");
        drops->SetParent(fxObject, false);
        childFx = drops->AddComponent<Engine::ParticleSystem>();
        for (Engine::ParticleSystem* system : {fx, childFx}) {
            system->PlayOnAwake = system == childFx;  // the child plays along when the effect turns on
            system->Looping = true;
            // At 60 particles a second living 5 seconds each, plenty are still alive when the
            // effect is stopped; a count of zero then proves they were cleared, not left to fade.
            system->RateOverTime = 60;
            system->StartLifetime = 5;
        }
        // One second of silence: 44100 samples, one channel, at 44100 Hz.
        auto clip = Engine::AudioClip::FromSamples(std::vector<float>(44100, 0.0f), 1, 44100);
        auto sound = [&](const char* name) {
            Engine::GameObject* go = scene->CreateGameObject(name);
            go->SetParent(&player->gameObject(), false);
            auto* source = go->AddComponent<Engine::AudioSource>();
            source->PlayOnAwake = false;
            source->Clip = clip;
            return source;
        };
        loop = sound("PissingSfx");
        loop->Loop = true;
        end = sound("PissingFinisedSfx");
        player->PissingFX = fx;
        player->PissingSfx = loop;
        player->PissingFinisedSfx = end;
    }
    // Checks the whole effect in one of its two states. The loop sound's object stays active in
    // both, while the end sound's object is active only after the stop.
    void ExpectRunning(bool running) {
        EXPECT_EQ(fx->isPlaying(), running);
        EXPECT_EQ(loop->isPlaying(), running);
        EXPECT_EQ(loop->gameObject().activeSelf(), true);
        EXPECT_EQ(end->gameObject().activeSelf(), !running);
        // What follows holds only for a stopped effect.
        if (running) return;
        EXPECT_FALSE(childFx->isPlaying());
        EXPECT_EQ(fx->particleCount() + childFx->particleCount(), 0u);
        // The end sound does not loop and its clip lasts one second, so the stopped state has to
        // be checked soon after the stop.
        EXPECT_TRUE(end->isPlaying());
    }

    Engine::ParticleSystem* fx = nullptr;
    Engine::ParticleSystem* childFx = nullptr;
    Engine::AudioSource* loop = nullptr;
    Engine::AudioSource* end = nullptr;

    void PlaceAt(Engine::Vector3 position) {
        player->transform().SetPosition(position);
        // Physics must learn of the new position before the next query, or the ray could test
        // against stale transforms.
        Engine::Physics::SyncTransforms();
    }

    // The event is queued and one frame consumes it, so the effect of the key is visible on
    // return.
    void Key(Engine::InputEvent::Kind kind, const char* name) {
        runtime->GetInput().Queue({kind, 0, {}, name, 0});
        Step();
    }

    World* world = nullptr;
};

TEST_F(PlayerFrameTest, TheSecondaryButtonSwitchesWeaponsOnlyWhenAllowed) {
    const struct {
        // Either permission is enough: authoring mode switches weapons even with the input
        // disabled.
        bool authoring, inputEnabled, switches;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "authoring " << c.authoring << " input " << c.inputEnabled);
        MakePlayer(Run({0, 1}));
        AuthoringMode::SetActive(c.authoring);
        player->SwitchWeaponInputEnabled = c.inputEnabled;
        ASSERT_NE(player->GetWeapon(), nullptr);
        Key(Engine::InputEvent::Kind::KeyDown, Player::SwitchWeaponKey);
        EXPECT_EQ(player->GetWeapon()->Type, c.switches ? WeaponType::Crossbow : WeaponType::Shotgun);
        // Held down, the button switches once.
        Step();
        EXPECT_EQ(player->GetWeapon()->Type, c.switches ? WeaponType::Crossbow : WeaponType::Shotgun);
        Key(Engine::InputEvent::Kind::KeyUp, Player::SwitchWeaponKey);
        // Each case needs a fresh player. The third case ends on the Crossbow although the second
        // had already switched to it, so a switch does not carry over to the next player.
        Engine::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(PlayerFrameTest, TheRoomUnderThePlayerIsFoundOnTheBuildingAndDoorLayersAndKeptOverNothing) {
    // The layer names have to be registered before the rooms are built on them.
    GameLayers::Setup();
    ASSERT_EQ(Engine::PhysicsLayers::FromName("Buildings"), GameLayers::Buildings);
    Room* first = MakeRoom("First", {0, 0, 0}, GameLayers::Buildings);
    Room* doorway = MakeRoom("Doorway", {0, 0, 20}, GameLayers::Door);
    // This floor can be stood on but its layer is not searched, so it counts as no ground at all.
    MakeRoom("Ignored", {0, 0, 40}, 0);
    // A floor of the building layer outside any room.
    Engine::GameObject* bare = scene->CreateGameObject("Bare");
    bare->SetLayer(GameLayers::Buildings);
    bare->transform().SetPosition({0, -0.05f, 60});
    bare->AddComponent<Engine::BoxCollider>()->SetSize({10, 0.1f, 10});
    MakePlayer(Run({0}));
    // Hitting nothing and hitting a floor without a room differ: at 40 the ray finds nothing and
    // the doorway is kept, at 60 it hits the bare floor and the room becomes null, and at 100 that
    // null is kept in turn.
    const struct {
        float z;
        Room* room;
    } walk[] = {{0, first}, {20, doorway}, {40, doorway} /* nothing hit: kept */, {60, nullptr}, {100, nullptr},
                {0, first}};
    for (auto w : walk) {
        SCOPED_TRACE(w.z);
        PlaceAt({0, 0, w.z});
        Step();
        EXPECT_EQ(player->CurrentRoom(), w.room);
    }
    bool hasHit = false;
    // The player is back at z = 0 after the walk, so the ray meets the first room's floor at
    // height 0.
    const Engine::RaycastHit hit = player->GroundRaycast(hasHit);
    EXPECT_TRUE(hasHit);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST_F(PlayerFrameTest, AMapLoadFindsTheRoomAtOnce) {
    GameLayers::Setup();
    // The room must exist before MakePlayer, because the search runs inside its map load and no
    // frame follows.
    Room* room = MakeRoom("Room", {0, 0, 0}, GameLayers::Buildings);
    MakePlayer(Run({0}));  // the fixture's map load, before any frame
    EXPECT_EQ(player->CurrentRoom(), room);
}

TEST_F(PlayerFrameTest, TheIdleEffectRunsBeforePlayWithTheWeaponHiddenUntilItIsStopped) {
    MakePlayer(Run({0}));
    GiveIdleEffect();
    Step(2);
    EXPECT_FALSE(fx->isPlaying()) << "a weapon in the hands keeps the effect off";
    EXPECT_FALSE(loop->isPlaying());
    // A hidden weapon counts as empty hands, so the effect may start.
    player->GetWeapon()->HideImmidiately();
    Step(10);
    ExpectRunning(true);
    EXPECT_GT(fx->particleCount(), 0u);
    player->StopPissing();
    Step();
    ExpectRunning(false);
    // The weapon is still hidden and play has not begun, so the starting conditions still hold;
    // the earlier stop alone keeps the effect from coming back.
    Step(5);
    EXPECT_FALSE(fx->isPlaying()) << "stopped for good";
}

TEST_F(PlayerFrameTest, AForcedIdleEffectRunsEvenAfterItWasStopped) {
    MakePlayer(Run({0}));
    // Having no weapon allows the effect just as a hidden one does.
    player->DestroyWeapon();
    GiveIdleEffect();
    player->StopPissing();
    Step();
    EXPECT_FALSE(fx->isPlaying());
    // The scripted start overrides the earlier stop.
    player->StartScriptedPissing();
    Step();
    ExpectRunning(true);
}

TEST_F(PlayerFrameTest, TheIdleEffectShowingTheWeaponEndsIt) {
    MakePlayer(Run({0}));
    player->GetWeapon()->HideImmidiately();
    GiveIdleEffect();
    Step();
    ExpectRunning(true);
    // Nothing calls StopPissing here; bringing the weapon back is enough to end the effect, with
    // the same clearing and end sound.
    player->GetWeapon()->SetTrigger(WeaponTriggers::Show);
    Step();
    ExpectRunning(false);
}

/// The level state machine without its start (which would load a level): its rules follow the
/// events this test raises.
class PlayerStateTest : public PlayerFrameTest {
protected:
    PlayerStateTest() {
        game = scene->CreateGameObject("Game")->AddComponent<Game>();
        // Disabled before its first frame, the component still changes state on events, as the
        // Playing and Finished checks in the tests below show.
        game->SetEnabled(false);
    }
    Game* game = nullptr;
};

TEST_F(PlayerStateTest, TheIdleEffectOutlastsTheStartOfPlayByItsDelay) {
    MakePlayer(Run({0, 10}));
    player->DestroyWeapon();
    // Play starts the countdown: after 0.4 s the effect still runs, and after 0.4 + 0.2 = 0.6 s it
    // has passed the 0.5 s delay and stopped.
    player->PissingFinishDelay = 0.5f;
    GiveIdleEffect();
    ASSERT_TRUE(Game::IsExist());
    Step();
    ExpectRunning(true);
    Events::OnPlaybackStarted();
    ASSERT_EQ(game->State(), GameState::Playing);
    StepSeconds(0.4f);
    EXPECT_TRUE(fx->isPlaying());
    StepSeconds(0.2f);
    ExpectRunning(false);
}

TEST_F(PlayerStateTest, TheWeaponHidesHalfASecondAfterTheLevelFinished) {
    MakePlayer(Run({0, 10}));
    Step();
    // The weapon has to be out beforehand, or the later check would pass without any hiding.
    ASSERT_FALSE(player->GetWeapon()->IsInHideState());
    auto* exit = scene->CreateGameObject("Exit")->AddComponent<Door>();
    // Kicking a final door is what finishes the level here.
    exit->IsFinalDoor = true;
    Events::OnDoorKicked(exit);
    ASSERT_EQ(game->State(), GameState::Finished);
    // The two steps bracket the half second: 0.45 s is too early, 0.55 s is past it.
    StepSeconds(0.45f);
    EXPECT_FALSE(player->GetWeapon()->IsInHideState());
    StepSeconds(0.1f);
    EXPECT_TRUE(player->GetWeapon()->IsInHideState());
}

// Built on the plain game fixture because every pass of the loop writes its content first and then
// starts a runtime of its own.
class PlayerIdleMapTest : public GameplayTests::GameFixture {};

TEST_F(PlayerIdleMapTest, OnlyAMapThatStartsWithTheIdleEffectRunsItAndTheOthersSwitchItsSoundsOff) {
    for (bool startPissing : {false, true}) {
        SCOPED_TRACE(startPissing);
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        // The flag is spliced into the map's JSON, and the player's three references are written
        // as its id followed by the child's name. The Loop and End objects are not marked
        // inactive, so finding them switched off shows that the load or the first frames did it.
        WriteResource("BuildMaps/level", std::string(R"({"object": {"components": [{"type": "Map", "fields":
            {"StartPissing": )") + (startPissing ? "true" : "false") + R"(}}], "children": [
            {"name": "Player", "id": "player", "components": [{"type": "PlayerPlaybackController"}, {"type": "Player",
                "fields": {"PissingFX": {"ref": "player/FX", "type": "ParticleSystem"},
                           "PissingSfx": {"ref": "player/Loop", "type": "AudioSource"},
                           "PissingFinisedSfx": {"ref": "player/End", "type": "AudioSource"}}}],
             "children": [
                {"name": "FX", "active": false, "components": [{"type": "ParticleSystem", "fields": {
                    "Looping": true, "RateOverTime": 30, "PlayOnAwake": false}}]},
                {"name": "Loop", "components": [{"type": "AudioSource", "fields": {"PlayOnAwake": false}}]},
                {"name": "End", "components": [{"type": "AudioSource", "fields": {"PlayOnAwake": false}}]}]}]}})");
        StartRuntime(content.Path());
        auto* world = scene->CreateGameObject("World")->AddComponent<World>();
        // The map handed to the world belongs to this prefab, which is held until the end of the
        // pass.
        auto prefab = runtime->GetResources().LoadPrefab("BuildMaps/level");
        ASSERT_TRUE(prefab);
        world->LoadMapFromTemplate(prefab->Root()->GetComponent<Maps::Map>(), Maps::MapSource::MainList, 0);
        Step(3);
        ASSERT_TRUE(Player::IsExist());
        Player* player = Player::Instance();
        ASSERT_TRUE(player->PissingFX && player->PissingSfx && player->PissingFinisedSfx);
        EXPECT_EQ(player->PissingFX->isPlaying(), startPissing);
        EXPECT_EQ(player->PissingSfx->gameObject().activeSelf(), startPissing);
        // The end sound belongs to the stop of the effect, so it is off in both cases: one effect
        // never ran, the other is still running.
        EXPECT_FALSE(player->PissingFinisedSfx->gameObject().activeSelf());
        // Ends this runtime so that the next pass loads its map into a new one.
        runtime.reset();
    }
}

}  // namespace
