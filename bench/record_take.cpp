// The authoring tool's costs: a frame of the live character walking a scripted 60 s take with
// recording on (argument 1) and off (0), whose difference is what recording adds; and saving a
// 120 s take as a run file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/GameTypes.h"
#include "app/TakeFile.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetJson.h"

namespace {

using namespace Classes::Impl::Gameplay;
// Drives a live character with scripted input through whole engine frames. One benchmark times
// those frames with recording on or off; the other plays two script lengths untimed, then times
// turning the recorder's take into a file. Both share the character setup and the input script,
// which depends only on the frame number, so every repetition gets the same input. This constant
// is one take, 3,600 frames or 60 s at 60 frames a second.
constexpr int TakeFrames = 60 * 60;

/// A live character on a floor; the controller is returned.
PlayerRealtimeController* MakeCharacter(Engine::Scene& scene) {
    Engine::GameObject* floor = scene.CreateGameObject("Floor");
    // Half the 0.1 thickness below zero, which puts the floor's top at y = 0. The capsule's centre
    // at 0.9, half its 1.8 height, likewise puts its bottom at the character's origin.
    floor->transform().SetPosition({0, -0.05f, 0});
    floor->AddComponent<Engine::BoxCollider>()->SetSize({400, 0.1f, 400});
    Engine::GameObject* go = scene.CreateGameObject("Player");
    // Inactive until the components, camera references and controller type are set; the map-loaded
    // call follows activation.
    go->SetActive(false);
    go->AddComponent<Engine::KinematicCharacterMotor>();
    auto* capsule = go->AddComponent<Engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    go->AddComponent<PlayerPlaybackController>();
    auto* recorder = go->AddComponent<PlayerRealtimeController>();
    Engine::GameObject* pivot = scene.CreateGameObject("CameraPivot");
    pivot->SetParent(go, false);
    pivot->transform().SetLocalPosition({0, 1.6f, 0});
    Engine::GameObject* camera = scene.CreateGameObject("VirtualCamera");
    camera->SetParent(pivot, false);
    auto* player = go->AddComponent<Player>();
    player->CameraPivot = &pivot->transform();
    player->VirtualCamera = camera->AddComponent<Engine::VirtualCamera>();
    player->ControllerType = PlayerControllerType::Realtime;
    go->SetActive(true);
    player->OnMapLoaded(Maps::MapLoadMode::Instantiated);
    return recorder;
}

/// The script: walk on, weave left and right every second, look about with the mouse.
void QueueInput(Engine::Input& input, int frame) {
    using Kind = Engine::InputEvent::Kind;
    // The walking axes are queued only when they change and rely on holding their last value; the
    // mouse axes are queued every frame.
    if (frame % TakeFrames == 0) input.Queue({Kind::Axis, 0, {}, "Vertical", 1});
    // Frame 0 gives -1, frame 60 gives 1, frame 120 gives -1 again.
    if (frame % 60 == 0) input.Queue({Kind::Axis, 0, {}, "Horizontal", (frame / 60) % 2 ? 1.0f : -1.0f});
    // At 0.05 radians a frame, one sweep takes about 126 frames, roughly 2.1 s.
    input.Queue({Kind::Axis, 0, {}, "Mouse X", std::sin(frame * 0.05f)});
    input.Queue({Kind::Axis, 0, {}, "Mouse Y", 0.3f * std::cos(frame * 0.05f)});
}

void BM_LiveFrame(benchmark::State& state) {
    Classes::App::RegisterAllTypes();
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Bench");
    PlayerRealtimeController* recorder = MakeCharacter(*scene);
    // Must come before the first frame runs; the character is already active here, so the flag has
    // to be read no earlier than that.
    recorder->RecordOnStart = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame % TakeFrames == 0 && recorder->IsRecording()) {
            state.PauseTiming();
            recorder->StartRecording();  // a new take: the lists start empty again
            state.ResumeTiming();
        }
        // Queued before the frame that is to consume it.
        QueueInput(runtime.GetInput(), frame++);
        runtime.RunFrames(1);
    }
    // Taken from the recorder, not the argument, so the label shows whether recording really was
    // on.
    state.SetLabel(recorder->IsRecording() ? "recording" : "not recording");
}
// The fixed iteration count makes both arguments cover the same full take, so their times can be
// subtracted.
BENCHMARK(BM_LiveFrame)->Arg(0)->Arg(1)->Iterations(TakeFrames)->Unit(benchmark::kMicrosecond)->Repetitions(7);

void BM_SaveTake(benchmark::State& state) {
    Classes::App::RegisterAllTypes();
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Bench");
    PlayerRealtimeController* recorder = MakeCharacter(*scene);
    // 7,200 frames, played before the timed loop. Each repetition calls the function again and
    // plays them anew.
    for (int frame = 0; frame < 2 * TakeFrames; ++frame) {
        QueueInput(runtime.GetInput(), frame);
        runtime.RunFrames(1);
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "railshot-bench-take.run.json";
    for (auto _ : state) {
        // Building the run, producing the JSON text and writing it are all timed; each iteration
        // writes to the same path.
        auto run = Classes::App::TakeFile::Build(*recorder, true, WeaponType::Shotgun);
        std::string error;
        if (!Classes::App::TakeFile::WriteAtomically(file, RecordAssetJson::Write(*run), error)) {
            state.SkipWithError(error.c_str());
            // Leaves only the loop, so the file is still removed after a failed write.
            break;
        }
    }
    std::filesystem::remove(file);
    state.SetLabel(std::to_string(recorder->RecordingFrames().size()) + " frames");
}
BENCHMARK(BM_SaveTake)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
