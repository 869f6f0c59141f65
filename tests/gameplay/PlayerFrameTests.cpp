// The player's own per-frame work: switching weapons with the secondary mouse button, the room
// under it and the idle effect at level start.
#include "engine/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "gameplay/GameLayers.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerFixture.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "presentation/Room.h"

using namespace Classes::Impl::Gameplay;
using Classes::Impl::Presentation::Room;

namespace {

class PlayerFrameTest : public GameplayTests::PlayerFixture {
protected:
    PlayerFrameTest() {
        world = scene->CreateGameObject("World")->AddComponent<World>();
        for (WeaponType type : {WeaponType::Shotgun, WeaponType::Crossbow}) {
            Engine::GameObject* go = scene->CreateGameObject(std::string(Engine::EnumName(type)));
            go->SetActive(false);
            go->AddComponent<Weapon>()->Type = type;
            world->WeaponTemplates.emplace_back(go->GetComponent<Weapon>());
        }
        Weapon::SetStoredWeaponType(WeaponType::Shotgun);
    }
    ~PlayerFrameTest() override {
        AuthoringMode::SetActive(false);
        Engine::PhysicsLayers::Reset();
    }

    /// A room object with a 10 x 10 floor slab centred at `at` (top at at.y) on `layer`.
    Room* MakeRoom(const char* name, Engine::Vector3 at, int layer) {
        Engine::GameObject* go = scene->CreateGameObject(name);
        go->transform().SetPosition(at);
        Room* room = go->AddComponent<Room>();
        Engine::GameObject* floor = scene->CreateGameObject("Floor");
        floor->SetParent(go, false);
        floor->SetLayer(layer);
        floor->transform().SetLocalPosition({0, -0.05f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({10, 0.1f, 10});
        return room;
    }
    void PlaceAt(Engine::Vector3 position) {
        player->transform().SetPosition(position);
        Engine::Physics::SyncTransforms();
    }

    void Key(Engine::InputEvent::Kind kind, const char* name) {
        runtime->GetInput().Queue({kind, 0, {}, name, 0});
        Step();
    }

    World* world = nullptr;
};

TEST_F(PlayerFrameTest, TheSecondaryButtonSwitchesWeaponsOnlyWhenAllowed) {
    const struct {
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
        Engine::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(PlayerFrameTest, TheRoomUnderThePlayerIsFoundOnTheBuildingAndDoorLayersAndKeptOverNothing) {
    GameLayers::Setup();
    ASSERT_EQ(Engine::PhysicsLayers::FromName("Buildings"), GameLayers::Buildings);
    Room* first = MakeRoom("First", {0, 0, 0}, GameLayers::Buildings);
    Room* doorway = MakeRoom("Doorway", {0, 0, 20}, GameLayers::Door);
    MakeRoom("Ignored", {0, 0, 40}, 0);
    // A floor of the building layer outside any room.
    Engine::GameObject* bare = scene->CreateGameObject("Bare");
    bare->SetLayer(GameLayers::Buildings);
    bare->transform().SetPosition({0, -0.05f, 60});
    bare->AddComponent<Engine::BoxCollider>()->SetSize({10, 0.1f, 10});
    MakePlayer(Run({0}));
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
    const Engine::RaycastHit hit = player->GroundRaycast(hasHit);
    EXPECT_TRUE(hasHit);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST_F(PlayerFrameTest, AMapLoadFindsTheRoomAtOnce) {
    GameLayers::Setup();
    Room* room = MakeRoom("Room", {0, 0, 0}, GameLayers::Buildings);
    MakePlayer(Run({0}));  // the fixture's map load, before any frame
    EXPECT_EQ(player->CurrentRoom(), room);
}

}  // namespace
