#pragma once
// Delayed actions on the scaled game clock or the real-time clock, and actions at the end of
// a later frame. Gameplay code uses it instead of timers or threads for all delayed work. The
// first scene has a scheduler of its own; once the scene that stays is active, its scheduler
// takes everything new.
#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "core/DelayedEvent.h"
#include "core/SingletonBehaviour.h"

namespace Classes::Core {

class GameScheduler final : public SingletonBehaviour<GameScheduler> {
    RAILSHOT_TYPE(GameScheduler, "Classes.Core.GameScheduler")

public:
    /// Handles of scheduled events; the scheduler's list owns the entries, callers only keep a
    /// handle to cancel.
    using Handle = std::shared_ptr<DelayedEvent>;

    /// Runs `callback` after `delay` seconds of the chosen clock. A delay under 0.001 s (in
    /// magnitude) runs it at once and returns none; a disabled scheduler drops the request.
    static Handle Schedule(float delay, DelayedEvent::Action callback, bool realTime);
    /// The same with an argument, always on the real-time clock, queued even while disabled.
    static Handle Schedule(float delay, DelayedEvent::ArgAction callback, std::any arg);
    /// Runs at the end of the current frame.
    static void ScheduleInNextFrame(std::function<void()> action);
    /// frames 0: at once; 1: at the end of the current frame; 2: at the end of the next; ...
    static void ScheduleInNextFrame(std::function<void()> action, int frames);
    /// Removes a pending event and clears the handle; a handle to an event that already ran
    /// (or was never added) is left as it is.
    static void Cancel(Handle& delayedEvent);

    const std::vector<Handle>& ActiveEvents() const { return activeEvents; }

    void Update() override;

protected:
    // The scheduler is no tuning container: disabling only drops pending events.
    void OnEnable() override {}
    void OnDisable() override { activeEvents.clear(); }

private:
    /// The scheduler that keeps what is scheduled now: the active scene's own when it has one,
    /// so that work scheduled while the first scene is still loaded does not end with it.
    static GameScheduler* Owner();
    static float Clock(bool realTime);
    void Execute(size_t index);

    std::vector<Handle> activeEvents;
};

}  // namespace Classes::Core
