#pragma once
// Measures the real frame time while a level is played: an exponential average of each frame's
// duration, slow motion taken out.
#include "core/SingletonBehaviour.h"

namespace Classes::Impl::SDK {

class FPSCounter final : public Core::SingletonBehaviour<FPSCounter> {
    RAILSHOT_TYPE(FPSCounter, "Classes.Impl.SDK.FPSCounter")

public:
    /// Weight of each new frame in the average.
    static constexpr float SmoothingFactor = 0.03f;

    bool IsActive = false;
    /// Despite the name: the smoothed real duration of one frame, in seconds.
    float CurrentAverageFPS = 0;
    /// Real seconds since start-up when the counter started.
    float CounterStartTime = 0;

    void StartCounter();
    /// Stops and returns the frames per second of the average frame time (truncated); 0 when
    /// no frame was measured.
    int StopCounterAndGetAverageFPS();
    /// Moves the average toward one frame's real duration.
    void AddSample(float frameSeconds);

    void Update() override;
};

}  // namespace Classes::Impl::SDK
