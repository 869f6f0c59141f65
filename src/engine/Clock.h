#pragma once
// The three clocks: scaled game time (frame time x global time scale), unscaled time, and
// real time since start. Interactive runs feed wall-clock frame times; headless runs and
// tests feed a fixed virtual frame time, so they are deterministic.
#include <cstdint>

namespace Engine {

class Clock {
public:
    /// Starts a new frame lasting `unscaledDelta` seconds (clamped to MaxFrameDelta).
    void BeginFrame(float unscaledDelta);

    float time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float realtimeSinceStartup() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    /// Negative values are taken as 0.
    void SetTimeScale(float value);
    int frameCount() const { return frameCount_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float value);

    /// Longest frame the clocks accept: a stall (debugger, loading) does not jump the game.
    static constexpr float MaxFrameDelta = 1.0f / 3.0f;

private:
    double timeAcc = 0, unscaledAcc = 0, realAcc = 0;  // accumulate in double, expose float
    float time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0, realtime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    int frameCount_ = 0;
};

/// The current runtime's clock, for code that reads the time.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float value);
    static int frameCount();
    static float fixedDeltaTime();
};

}  // namespace Engine
