#pragma once
// A loaded map with doors built as the map templates build them (a Door object holding a
// Hinge child with a box Leaf, in a gap of a wall, over a floor) and the player with a kicking
// leg standing at the origin and looking along +z.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Door.h"
#include "gameplay/PlayerFixture.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

namespace GameplayTests {

class DoorFixture : public PlayerFixture {
protected:
    using Door = Classes::Impl::Gameplay::Door;
    using DoorBakedMotion = Classes::Impl::Gameplay::DoorBakedMotion;
    using Map = Classes::Impl::Gameplay::Maps::Map;

    static constexpr float DoorWidth = 1.6f;

    DoorFixture() {
        world = scene->CreateGameObject("World")->AddComponent<Classes::Impl::Gameplay::World>();
        templateRoot = scene->CreateGameObject("doors");
        templateRoot->SetActive(false);
        templateRoot->AddComponent<Map>();
    }

    static Engine::GameObject* Box(Engine::GameObject* parent, const char* name, Engine::Vector3 position,
                                   Engine::Vector3 scale) {
        Engine::GameObject* box = parent->GetScene()->CreateGameObject(name);
        box->SetParent(parent, false);
        box->transform().SetLocalPosition(position);
        box->transform().SetLocalScale(scale);
        box->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
        box->AddComponent<Engine::BoxCollider>();
        return box;
    }
    /// A door of the template at `position` (its frame's centre on the floor), facing +z.
    Engine::GameObject* AddDoor(const std::string& name, Engine::Vector3 position, bool final = false) {
        Engine::GameObject* door = scene->CreateGameObject(name);
        door->SetParent(templateRoot, false);
        door->transform().SetLocalPosition(position);
        Engine::GameObject* hinge = scene->CreateGameObject(Door::HingeName);
        hinge->SetParent(door, false);
        hinge->transform().SetLocalPosition({-DoorWidth / 2, 0, 0});
        Box(hinge, "Leaf", {DoorWidth / 2, 1.05f, 0}, {DoorWidth, 2.1f, 0.12f});
        Door* d = door->AddComponent<Door>();
        d->SetGuid("guid-" + name);
        templateRoot->GetComponent<Map>()->mapObjectsWithAssignedIds.emplace_back(d);
        d->IsFinalDoor = final;
        return door;
    }
    /// The floor and a wall with a door gap at z, as the built maps have them.
    void AddRoomAround(float z) {
        const float side = 3.2f;
        Box(templateRoot, "Floor", {0, -0.05f, z}, {8, 0.1f, 12});
        Box(templateRoot, "WallLeft", {-(DoorWidth + side) / 2, 1.6f, z}, {side, 3.2f, 0.2f});
        Box(templateRoot, "WallRight", {(DoorWidth + side) / 2, 1.6f, z}, {side, 3.2f, 0.2f});
    }

    /// Loads a copy of the template, with the player (playing `run`, or an empty run) kicking
    /// with `radius`.
    void Load(std::shared_ptr<RecordAsset> run = nullptr, float radius = 1) {
        world->LoadMapFromTemplate(templateRoot->GetComponent<Map>(), Classes::Impl::Gameplay::Maps::MapSource::MainList, 0);
        MakePlayer(run ? std::move(run) : Run({0, 30}));
        Engine::GameObject* leg = scene->CreateGameObject("KickLeg");
        leg->SetParent(&player->gameObject(), false);
        kick = leg->AddComponent<Classes::Impl::Gameplay::PlayerKick>();
        kick->Radius = radius;
        Step();
    }
    Door* LoadedDoor(const std::string& name) const {
        Engine::GameObject* o = Map::Loaded()->gameObject().FindChild(name);
        return o ? o->GetComponent<Door>() : nullptr;
    }
    /// A motion for `doorId` turning the door about its origin by `degreesPerFrame` a frame.
    static DoorBakedMotion Motion(const std::string& doorId, Engine::Vector3 origin, int frames, float degreesPerFrame) {
        DoorBakedMotion motion;
        motion.DoorId = doorId;
        for (int i = 0; i < frames; ++i)
            motion.Frames.push_back({i / 60.0f, origin + Engine::Vector3(0, 0, 0.01f * i),
                                     Engine::Rotation::Euler(0, -degreesPerFrame * i, 0)});
        return motion;
    }

    Classes::Impl::Gameplay::World* world = nullptr;
    Engine::GameObject* templateRoot = nullptr;
    Classes::Impl::Gameplay::PlayerKick* kick = nullptr;
};

}  // namespace GameplayTests
