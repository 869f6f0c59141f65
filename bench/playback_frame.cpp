// The playback controller's part of a frame on map01's run: the frame pick, the smoothed
// placement of the character and camera, and the events that fall due.
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"

namespace {

using namespace Classes::Impl::Gameplay;

// Sets up a player rig around a loaded run once, then times the playback controller directly
// instead of through whole engine frames. Each iteration moves the clock by 1/60 s, applies the
// frame it lands on and counts the events. The rig and its one warm-up frame come before the timed
// loop, and rewinding happens with the timer paused.
void BM_PlaybackFrame(benchmark::State& state) {
    Classes::App::RegisterAllTypes();
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Bench");
    auto run = runtime.GetResources().LoadAsset<RecordAsset>("Runs/map01");
    if (!run) {
        state.SkipWithError("Runs/map01 did not load");
        return;
    }
    Engine::GameObject* go = scene->CreateGameObject("Player");
    // Kept inactive until the components are added and the player's camera references are set, so
    // activation finds the rig complete.
    go->SetActive(false);
    auto* playback = go->AddComponent<PlayerPlaybackController>();
    playback->RecordAsset = run;
    go->AddComponent<Engine::KinematicCharacterMotor>()->SetEnabled(false);
    Engine::GameObject* pivot = scene->CreateGameObject("CameraPivot");
    pivot->SetParent(go, false);
    Engine::GameObject* camera = scene->CreateGameObject("VirtualCamera");
    camera->SetParent(pivot, false);
    auto* player = go->AddComponent<Player>();
    player->CameraPivot = &pivot->transform();
    player->VirtualCamera = camera->AddComponent<Engine::VirtualCamera>();
    go->SetActive(true);
    runtime.RunFrames(1);

    const float duration = run->Duration();
    auto restart = [&] {
        player->OnMapLoaded(Maps::MapLoadMode::Instantiated);
        playback->StartPlaying();
    };
    restart();
    size_t events = 0;
    for (auto _ : state) {
        // Playback goes half a second past the end before it restarts, so the tail after the last
        // frame is timed too: a 10 s run restarts once the clock passes 10.5 s.
        if (playback->Time() > duration + 0.5f) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        playback->AdvanceClock(1 / 60.0f);
        // A null frame means nothing to place in this step; the events are still read below.
        if (const RecordFrame* frame = playback->NextFrame()) playback->GoToFrame(*frame, true, true);
        events += playback->GetEvents().size();
    }
    benchmark::DoNotOptimize(events);
    state.SetLabel(std::to_string(run->Frames()) + " frames");
}
BENCHMARK(BM_PlaybackFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
