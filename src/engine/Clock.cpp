/*
 * Advances game, unscaled and real time once per frame from a single delta; the Time functions
 * forward to the current runtime's clock.
 */
#include "engine/Clock.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"

namespace Engine {

void Clock::BeginFrame(float unscaledDelta) {
    // A NaN let through would stay in the running totals for good, so bad deltas count as an empty
    // frame.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    // Real time takes the delta before the clamp: a 0.5 s frame at scale 2 adds 0.5 here, 1/3 to
    // unscaled time and 2/3 to game time.
    realAcc += unscaledDelta;
    unscaledDelta = std::min(unscaledDelta, MaxFrameDelta);
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledAcc += unscaledDelta;
    timeAcc += deltaTime_;
    time_ = static_cast<float>(timeAcc);
    unscaledTime_ = static_cast<float>(unscaledAcc);
    realtime_ = static_cast<float>(realAcc);
    ++frameCount_;
}

// A non-finite scale resets to 1. A new scale shows in deltaTime from the next BeginFrame.
void Clock::SetTimeScale(float value) { timeScale_ = std::isfinite(value) ? std::max(0.0f, value) : 1.0f; }

void Clock::SetFixedDeltaTime(float value) {
    // Here a bad value leaves the old step in place.
    if (std::isfinite(value) && value > 0) fixedDeltaTime_ = value;
}

float Time::time() { return Runtime::Current().GetClock().time(); }
float Time::deltaTime() { return Runtime::Current().GetClock().deltaTime(); }
float Time::unscaledTime() { return Runtime::Current().GetClock().unscaledTime(); }
float Time::unscaledDeltaTime() { return Runtime::Current().GetClock().unscaledDeltaTime(); }
float Time::realtimeSinceStartup() { return Runtime::Current().GetClock().realtimeSinceStartup(); }
float Time::timeScale() { return Runtime::Current().GetClock().timeScale(); }
void Time::SetTimeScale(float value) { Runtime::Current().GetClock().SetTimeScale(value); }
int Time::frameCount() { return Runtime::Current().GetClock().frameCount(); }
float Time::fixedDeltaTime() { return Runtime::Current().GetClock().fixedDeltaTime(); }

}  // namespace Engine
