#pragma once
// A playing level for weapon tests: a camera at the origin looking along +z, slow motion, a
// weapon, and helpers to place enemies and walls and to touch the middle of the screen.
#include "core/GameScheduler.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "gameplay/Enemy.h"
#include "gameplay/Game.h"
#include "gameplay/GameFixture.h"
#include "gameplay/MapProvider.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

namespace GameplayTests {

using namespace Classes::Impl::Gameplay;

constexpr float MapTimeScale = 0.9f;

/// A playing level with a camera at the origin looking along +z, slow motion and a weapon.
class WeaponFireTest : public GameFixture {
protected:
    WeaponFireTest() {
        WriteResource("BuildMaps/map01", R"({"object": {"components": [{"type": "Map", "fields": {"TimeScale": 0.9}}],
                          "children": [{"name": "Player", "components": [{"type": "Player"},
                                                                          {"type": "PlayerPlaybackController"}]}]}})");
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        WriteResource("Catalogue", R"({"asset": "MapProvider", "fields": {"mapTemplateNames": ["map01"],
                                       "mapRepetableTemplateNames": ["map01"]}})");
        StartRuntime(content.Path());
        scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
        scene->CreateGameObject("world")->AddComponent<World>();
        game = scene->CreateGameObject("game")->AddComponent<Game>();
        game->BuiltInMapProvider = runtime->GetResources().LoadAsset<MapProvider>("Catalogue");
        Engine::GameObject* cameraObject = scene->CreateGameObject("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        slowmotion = scene->CreateGameObject("slowmotion")->AddComponent<Slowmotion>();
        weapon = scene->CreateGameObject("weapon")->AddComponent<Weapon>();
        Events::EnemyKill.Add(this, [this](Enemy* e) { kills.push_back(e); });
        Events::Fire.Add(this, [this](Weapon*, const std::vector<IWeaponHitReceiver*>& r) { shots.push_back(r); });
        Events::FireInput.Add(this, [this](Weapon*, const Engine::Finger&) { ++inputs; });
        Events::SlowMotionWillOut.Add(this, [this] { ++willOut; });
        Step();  // the level loads
        Events::OnPlaybackStarted();
        StepSeconds(0.3f);
    }

    /// An enemy of the default health tier (100).
    Enemy* AddEnemy(const char* name, float z) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->transform().SetPosition({0, 0, z});
        object->AddComponent<Engine::CapsuleCollider>();
        return object->AddComponent<Enemy>();
    }
    Engine::GameObject* AddWall(float z) {
        Engine::GameObject* object = scene->CreateGameObject("Wall");
        object->SetLayer(GameLayers::Buildings);
        object->transform().SetPosition({0, 0, z});
        object->AddComponent<Engine::BoxCollider>()->SetSize({4, 4, 0.2f});
        return object;
    }
    void Tap() {
        Press();
        Release();
    }
    /// The finger goes down on the middle of the screen (one frame).
    void Press() {
        runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerDown, 0, camera->PixelSize() * 0.5f});
        Step();
    }
    void Release() {
        runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerUp, 0, camera->PixelSize() * 0.5f});
        Step();
    }

    Game* game = nullptr;
    Engine::Camera* camera = nullptr;
    Slowmotion* slowmotion = nullptr;
    Weapon* weapon = nullptr;
    std::vector<Enemy*> kills;
    std::vector<std::vector<IWeaponHitReceiver*>> shots;
    int inputs = 0;
    int willOut = 0;
};

}  // namespace GameplayTests
