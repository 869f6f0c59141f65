// A whole headless frame of a slow-motion phase in the first level: twelve toy soldiers aiming
// at the player (turning, aim clocks, culling), the player polling them, animation, physics and
// the camera brain. The argument 0 measures the same frame without enemies.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameTypes.h"
#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Enemy.h"
#include "gameplay/Game.h"
#include "gameplay/GameLayers.h"
#include "gameplay/MapProvider.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "presentation/Performance.h"

namespace {

using namespace Classes::Impl::Gameplay;

// The soldier is kept inactive while its components and fields are set up, then made active.
// OnMapLoaded is called by hand at the end because the soldier joins a map that has already
// loaded.
Enemy* AddSoldier(const Engine::Prefab& soldier, Engine::Scene& scene, Engine::Transform& parent, int index,
                  Engine::Vector3 position) {
    Engine::GameObject* object = Engine::Instantiate(*soldier.Root(), &parent);
    object->SetActive(false);
    object->transform().SetPositionAndRotation(position, Engine::Rotation::Euler(0, 180, 0));
    Enemy* enemy = object->AddComponent<Enemy>();
    // The index keeps the guids distinct; BM_SlowMotionFrame later reads them back to name these
    // enemies to the slow motion.
    enemy->SetGuid("bench-" + std::to_string(index));
    enemy->IdleState = "Standing";
    enemy->BodyRotationSpeed = 120;
    // A mask with one bit set, that of the Buildings layer, so colliders on other layers are not
    // part of it.
    enemy->SeePlayerLayerMask = 1 << GameLayers::Buildings;
    enemy->KillAimDuration = 1e6f;  // aims for the whole run, never shoots
    // The path is spelled out from the instantiated root down to the hand, so it depends on the
    // exact bone names of the prefab.
    enemy->Pistol = object->FindChild(
        "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:RightArm/mixamorig:RightForeArm/"
        "mixamorig:RightHand/Pistol");
    Engine::GameObject* bullet = scene.CreateGameObject("KillBullet");
    bullet->SetParent(object, false);
    bullet->transform().SetLocalPosition({0, 1.4f, 0.4f});
    bullet->AddComponent<Engine::MeshRenderer>();
    enemy->KillBullet = bullet;
    Engine::GameObject* killCamera = scene.CreateGameObject("KillCamera");
    killCamera->SetParent(object, false);
    enemy->KillCamera = killCamera->AddComponent<Engine::VirtualCamera>();
    // Switched off on its own while its parent is still inactive, so that activating the soldier
    // does not bring up one more virtual camera per enemy.
    killCamera->SetActive(false);
    object->SetActive(true);
    enemy->OnMapLoaded(Maps::MapLoadMode::Instantiated);
    return enemy;
}

/// Argument: the number of enemies (0 gives the frame without them).
void BM_SlowMotionFrame(benchmark::State& state) {
    const int enemyCount = static_cast<int>(state.range(0));
    Classes::App::RegisterAllTypes();
    // Declared before the prefab handle, so it outlives it: locals are destroyed in reverse order.
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Bench");
    scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
    scene->CreateGameObject("world")->AddComponent<World>();
    Game* game = scene->CreateGameObject("game")->AddComponent<Game>();
    Slowmotion* slowmotion = scene->CreateGameObject("slowmotion")->AddComponent<Slowmotion>();
    scene->CreateGameObject("performance")->AddComponent<Classes::Impl::Presentation::Performance>();
    Engine::GameObject* cameraObject = scene->CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->AddComponent<Engine::CameraBrain>();
    // The provider has to be in place before the first frame, since that frame loads the first
    // level.
    game->BuiltInMapProvider = runtime.GetResources().LoadAsset<MapProvider>("MapProvider");
    auto soldier = runtime.GetResources().LoadPrefab("Characters/ToySoldier/ToySoldier");
    runtime.RunFrames(1);  // the first level loads
    if (!Maps::Map::Loaded() || !soldier) {
        state.SkipWithError("the first level or the toy soldier did not load");
        return;
    }
    Player* player = Player::Instance();
    PlayerPlaybackController* playback = player->PlaybackController();
    playback->StartPlaying();
    playback->PausePlaying();  // the character holds still; the run counts as playing

    const Engine::Vector3 origin = player->transform().position();
    std::string ids;
    std::vector<Enemy*> enemies;
    for (int i = 0; i < enemyCount; ++i) {
        // Four columns 2 apart, from -3 to 3, in rows 1.5 apart that begin 4 ahead of the player.
        // Both i % 4 and i / 4 are integer operations: i = 5 is column 1 of row 1, an offset of
        // (-1, 0, 5.5).
        const Engine::Vector3 at = origin + Engine::Vector3(-3.0f + 2.0f * (i % 4), 0, 4.0f + 1.5f * (i / 4));
        enemies.push_back(AddSoldier(*soldier, *scene, Maps::Map::Loaded()->transform(), i, at));
        // Joins the guids with commas and no trailing one: "bench-0,bench-1" for two enemies, an
        // empty string for none.
        ids += (i ? "," : "") + enemies.back()->Guid();
    }
    runtime.RunFrames(1);  // their first frame poses them at rest
    for (Enemy* e : enemies) e->StartAction();
    // The count and the list describe the same enemies. With argument 0 the call is still made, so
    // the baseline goes through the same steps.
    slowmotion->In(enemyCount, ids, false);
    runtime.RunFrames(120);  // into the aiming state
    // Counted after the run-in and before timing, so that a result stands for the stated number of
    // aiming enemies. Without enemies both sides are 0 and the check passes.
    int aiming = 0;
    for (Enemy* e : enemies) aiming += e->IsPlayerAtGunPoint() ? 1 : 0;
    if (aiming != enemyCount) {
        state.SkipWithError("not every enemy aims");
        return;
    }
    // Each iteration is one frame that carries on from the one before; the setup and the 120
    // frames of run-in are not timed.
    for (auto _ : state) runtime.RunFrames(1);
    state.SetLabel(std::to_string(aiming) + " aiming");
}
// Each of the five repetitions calls the function anew and so builds its own runtime; only the
// aggregates over them are printed.
BENCHMARK(BM_SlowMotionFrame)->Arg(0)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
