#pragma once
// A loaded level for enemy behaviour: a map whose player stands at the origin looking along +z
// and plays a still run (whose slow-motion events name enemies by guid), the main camera
// following the player's camera, slow motion, the scheduler and a difficulty tier. Enemies are
// copies of the toy soldier placed in the map by each test.
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/DifficultyBalancing.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/GameFixture.h"
#include "gameplay/MapProvider.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

namespace GameplayTests {

class EnemyBehaviourFixture : public GameFixture {
protected:
    using Enemy = Classes::Impl::Gameplay::Enemy;

    /// Guids named by the run's slow-motion events 1 to 4.
    static constexpr const char* PhaseGuids[] = {"phase-one", "both-2-4", "phase-three", "both-2-4,other"};

    /// `aimTimeMlp`: the difficulty tier's factor on long aims.
    explicit EnemyBehaviourFixture(float aimTimeMlp = 1) {
        const auto characters = std::filesystem::path("Resources") / "Characters" / "ToySoldier";
        std::filesystem::create_directories(content / characters);
        std::filesystem::copy(Engine::Resources::DefaultContentDirectory() / characters, content / characters,
                              std::filesystem::copy_options::recursive);
        WriteResource("BuildMaps/map01", R"({"object": {"components": [{"type": "Map"}], "children": [
            {"name": "Player", "components": [
                {"type": "Player", "fields": {"CameraPivot": {"ref": "pivot", "type": "Engine.Transform"},
                                              "VirtualCamera": {"ref": "camera", "type": "Engine.VirtualCamera"}}},
                {"type": "PlayerPlaybackController", "fields": {"RecordAssetPath": "Runs/still"}}],
             "children": [{"name": "CameraPivot", "id": "pivot", "position": [0, 1.6, 0], "children": [
                 {"name": "VirtualCamera", "id": "camera", "components": [{"type": "Engine.VirtualCamera"}]}]}]},
            {"name": "Enemies"}]}})");
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        WriteResource("Catalogue", R"({"asset": "MapProvider", "fields": {"mapTemplateNames": ["map01"],
                                       "mapRepetableTemplateNames": ["map01"]}})");
        WriteResource("Runs/still.run", StillRun());
        StartRuntime(content.Path());
        scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
        scene->CreateGameObject("world")->AddComponent<Classes::Impl::Gameplay::World>();
        Engine::GameObject* balancingObject = scene->CreateGameObject("balancing");
        balancingObject->SetActive(false);  // the tier is chosen when it wakes
        auto* balancing = balancingObject->AddComponent<Classes::Impl::Gameplay::DifficultyBalancing>();
        balancing->Tiers.push_back({});
        balancing->Tiers.back().EnemyAimTimeMlp = aimTimeMlp;
        balancingObject->SetActive(true);
        game = scene->CreateGameObject("game")->AddComponent<Classes::Impl::Gameplay::Game>();
        game->BuiltInMapProvider = runtime->GetResources().LoadAsset<Classes::Impl::Gameplay::MapProvider>("Catalogue");
        Engine::GameObject* cameraObject = scene->CreateGameObject("Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Engine::Camera>();
        brain = cameraObject->AddComponent<Engine::CameraBrain>();
        slowmotion = scene->CreateGameObject("slowmotion")->AddComponent<Classes::Impl::Gameplay::Slowmotion>();
        Step();  // the level loads
        player = Classes::Impl::Gameplay::Player::Instance();
        playback = player->PlaybackController();
    }

    /// Twenty seconds standing still; four slow-motion events far ahead that never come due.
    static std::string StillRun() {
        std::string frames;
        for (int i = 0; i <= 20; ++i)
            frames += (i ? "," : "") + std::string(R"({"Index": )") + std::to_string(i) + R"(, "Time": )" +
                      std::to_string(i) + R"(, "CameraOffset": [0, 1.6, 0]})";
        std::string events;
        for (int i = 0; i < 4; ++i)
            events += (i ? "," : "") + std::string(R"({"Time": )") + std::to_string(100 + i) +
                      R"(, "Type": "SlowMotionIn", "Data": [1], "PayloadId": ")" + PhaseGuids[i] + "\"}";
        return R"({"Timeline": {"Version": 1, "HasStartWeapon": false, "Frames": [)" + frames + "], \"Events\": [" +
               events + "]}}";
    }

    /// A toy soldier at (x, 0, z) facing the player, with a kill bullet and an inactive kill
    /// camera; `configure` sets authored fields before it wakes. Set up as a map load does.
    template <typename Configure>
    Enemy* AddEnemy(const std::string& guid, float x, float z, Configure&& configure) {
        auto prefab = runtime->GetResources().LoadPrefab("Characters/ToySoldier/ToySoldier");
        Engine::Transform* parent = &Classes::Impl::Gameplay::Maps::Map::Loaded()->gameObject().FindChild("Enemies")->transform();
        Engine::GameObject* object = Engine::Instantiate(*prefab->Root(), parent);
        object->SetActive(false);
        object->transform().SetPositionAndRotation({x, 0, z}, Engine::Rotation::Euler(0, 180, 0));
        Enemy* enemy = object->AddComponent<Enemy>();
        enemy->SetGuid(guid);
        enemy->Pistol = object->FindChild(
            "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:RightArm/mixamorig:RightForeArm/"
            "mixamorig:RightHand/Pistol");
        Engine::GameObject* bullet = scene->CreateGameObject("KillBullet");
        bullet->SetParent(object, false);
        bullet->transform().SetLocalPosition({0, 1.4f, 0.4f});
        bullet->AddComponent<Engine::MeshRenderer>();
        enemy->KillBullet = bullet;
        Engine::GameObject* killCamera = scene->CreateGameObject("KillCamera");
        killCamera->SetParent(object, false);
        killCamera->transform().SetLocalPosition({0.3f, 1.6f, -0.5f});
        enemy->KillCamera = killCamera->AddComponent<Engine::VirtualCamera>();
        enemy->KillCamera->Priority = 20;
        killCamera->SetActive(false);
        enemy->IdleState = "Standing";
        enemy->KillAimDuration = 1;
        configure(*enemy);
        object->SetActive(true);
        enemy->OnMapLoaded(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
        return enemy;
    }
    Enemy* AddEnemy(const std::string& guid, float x = 0, float z = 6) {
        return AddEnemy(guid, x, z, [](Enemy&) {});
    }

    /// The run plays: the state becomes Playing.
    void Play() { playback->StartPlaying(); }
    /// The name of the state the enemy's controller plays.
    static std::string StateOf(const Enemy& enemy) {
        return std::string(enemy.GetAnimator()->GetCurrentAnimatorStateInfo(0).name);
    }
    /// Steps until `done` holds, at most `seconds` of frames; whether it held.
    template <typename Condition>
    bool StepUntil(Condition&& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) Step();
        return done();
    }
    static bool RenderersShown(const Enemy& enemy) {
        std::vector<Engine::MeshRenderer*> renderers;
        enemy.gameObject().GetComponentsInChildren(renderers, true);
        for (Engine::MeshRenderer* r : renderers)
            if (!r->IsEnabled()) return false;
        return !renderers.empty();
    }

    Classes::Impl::Gameplay::Game* game = nullptr;
    Classes::Impl::Gameplay::Slowmotion* slowmotion = nullptr;
    Classes::Impl::Gameplay::Player* player = nullptr;
    Classes::Impl::Gameplay::PlayerPlaybackController* playback = nullptr;
    Engine::CameraBrain* brain = nullptr;
};

}  // namespace GameplayTests
