#include "services/FPSCounter.h"

#include "engine/Clock.h"

namespace Classes::Impl::SDK {

void FPSCounter::StartCounter() {
    IsActive = true;
    CurrentAverageFPS = 0;
    CounterStartTime = Engine::Time::realtimeSinceStartup();
}

int FPSCounter::StopCounterAndGetAverageFPS() {
    IsActive = false;
    if (CurrentAverageFPS <= 0) return 0;
    return static_cast<int>(1.0f / CurrentAverageFPS);
}

void FPSCounter::AddSample(float frameSeconds) {
    CurrentAverageFPS += (frameSeconds - CurrentAverageFPS) * SmoothingFactor;
}

void FPSCounter::Update() {
    if (!IsActive) return;
    // The scaled frame time over the time scale is the real one; while the game is stopped
    // (scale 0) the unscaled frame time says the same.
    const float scale = Engine::Time::timeScale();
    AddSample(scale > 0 ? Engine::Time::deltaTime() / scale : Engine::Time::unscaledDeltaTime());
}

}  // namespace Classes::Impl::SDK
