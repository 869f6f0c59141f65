/*
 * Brackets each stretch of play by the game's state changes: Playing starts the frame counter and
 * notes the time, Finished or Failed stops the counter and stores both results. The results stay
 * in statics until the next level end overwrites them, so they can be read after the state change.
 */
#include "services/MapFPSCounter.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "services/FPSCounter.h"

namespace Classes::Impl::SDK {

float MapFPSCounter::LoadedMapAverageFPS = 0;
float MapFPSCounter::LoadedMapPlayingDuration = 0;
float MapFPSCounter::playStartTime = 0;

namespace {
// The handler's owner on the hub: the counter has no object of its own.
const int subscription = 0;
}  // namespace

// The address of `subscription` is the key on the hub; removing it first keeps repeated calls from
// stacking handlers.
void MapFPSCounter::Initialize() {
    Gameplay::Events::StateChanged.Remove(&subscription);
    Gameplay::Events::StateChanged.Add(&subscription, [] { OnStateChanged(); });
}

void MapFPSCounter::OnStateChanged() {
    if (!Gameplay::Game::IsExist()) return;
    switch (Gameplay::Game::Instance()->State()) {
        case Gameplay::GameState::Failed:
        case Gameplay::GameState::Finished:
            // A whole number: an average frame of 0.016 s gives 62.5, truncated to 62.
            LoadedMapAverageFPS = static_cast<float>(FPSCounter::Instance()->StopCounterAndGetAverageFPS());
            // Unscaled time keeps slow motion from shortening the result: play from 100 s to 142.5
            // s gives 42.5.
            LoadedMapPlayingDuration = Engine::Time::unscaledTime() - playStartTime;
            Engine::Log::Info("average fps: {}", LoadedMapAverageFPS);
            break;
        case Gameplay::GameState::Playing:
            FPSCounter::Instance()->StartCounter();
            playStartTime = Engine::Time::unscaledTime();
            break;
        default:
            break;
    }
}

}  // namespace Classes::Impl::SDK
