/*
 * Holds delayed actions in a list on a scheduler component, and Update runs those whose clock has
 * reached their end time. The static calls first pick a component, preferring one in the active
 * scene. End-of-frame actions bypass the list and go to the runtime, so Cancel cannot reach them.
 * An event leaves the list before its action runs, which lets actions schedule or cancel others.
 */
#include "core/GameScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Scene.h"

namespace Classes::Core {
namespace {
constexpr float ImmediateDelay = 0.001f;
}

GameScheduler* GameScheduler::Owner() {
    GameScheduler* scheduler = Instance();
    Engine::Scene* active = Engine::Runtime::Current().Scenes().GetActiveScene();
    // A missing instance is returned as it is, so callers that touch the result test it first.
    if (!Engine::IsAlive(scheduler) || !active || scheduler->gameObject().GetScene() == active) return scheduler;
    for (const auto& root : active->Roots())
        if (GameScheduler* own = root->GetComponentInChildren<GameScheduler>()) return own;
    return scheduler;
}

float GameScheduler::Clock(bool realTime) {
    return realTime ? Engine::Time::realtimeSinceStartup() : Engine::Time::time();
}

GameScheduler::Handle GameScheduler::Schedule(float delay, DelayedEvent::Action callback, bool realTime) {
    GameScheduler* scheduler = Owner();
    if (!Engine::IsAlive(scheduler)) return nullptr;
    // Tested before the immediate case, so a disabled scheduler drops even a zero delay.
    if (!scheduler->IsActiveAndEnabled()) return nullptr;
    // Only delays near zero run here. A delay of -1 is queued with an end time already past and
    // runs at the next Update that checks it.
    if (std::abs(delay) < ImmediateDelay) {
        if (callback) callback();
        return nullptr;
    }
    auto event = std::make_shared<DelayedEvent>();
    event->Reset();
    event->Callback = std::move(callback);
    event->EndTime = Clock(realTime) + delay;
    event->RealTime = realTime;
    scheduler->activeEvents.push_back(event);
    return event;
}

GameScheduler::Handle GameScheduler::Schedule(float delay, DelayedEvent::ArgAction callback, std::any arg) {
    GameScheduler* scheduler = Owner();
    if (!Engine::IsAlive(scheduler)) return nullptr;
    if (std::abs(delay) < ImmediateDelay) {
        if (callback) callback(arg);
        return nullptr;
    }
    auto event = std::make_shared<DelayedEvent>();
    event->Reset();
    event->CallbackArg = std::move(callback);
    event->Argument = std::move(arg);
    event->EndTime = Clock(true) + delay;
    event->RealTime = true;
    scheduler->activeEvents.push_back(event);
    return event;
}

void GameScheduler::ScheduleInNextFrame(std::function<void()> action) { ScheduleInNextFrame(std::move(action), 1); }

void GameScheduler::ScheduleInNextFrame(std::function<void()> action, int frames) {
    if (frames == 0) {
        if (action) action();
        return;
    }
    GameScheduler* scheduler = Owner();
    Engine::Runtime::Current().AtEndOfFrame(std::move(action), frames, &scheduler->gameObject());
}

void GameScheduler::Cancel(Handle& delayedEvent) {
    if (!delayedEvent) return;
    // The event may still wait in the first scene's scheduler, scheduled before the scene that
    // stays became active.
    for (GameScheduler* scheduler : {Owner(), Instance()}) {
        if (!Engine::IsAlive(scheduler)) continue;
        auto& list = scheduler->activeEvents;
        // Compares handles by the event they point to, so two events with equal contents are never
        // confused.
        if (auto it = std::find(list.begin(), list.end(), delayedEvent); it != list.end()) {
            list.erase(it);
            delayedEvent.reset();
            return;
        }
    }
}

void GameScheduler::Update() {
    // Newest first; entries added by callbacks land behind the index and wait a frame.
    for (long i = static_cast<long>(activeEvents.size()) - 1; i >= 0; --i) {
        // An action may cancel events or disable the scheduler, which empties the list. If the
        // event at index 4 does that, index 3 is already beyond the size of 0 and the loop stops.
        if (i >= static_cast<long>(activeEvents.size())) break;
        const Handle& event = activeEvents[static_cast<size_t>(i)];
        if (Clock(event->RealTime) >= event->EndTime) Execute(static_cast<size_t>(i));
    }
}

void GameScheduler::Execute(size_t index) {
    // A copy, not a reference: it keeps the event and its running callback alive after the list
    // entry is erased.
    Handle event = activeEvents[index];
    // Erased before the call, while the index still fits; the action may change the list, and
    // would otherwise find its own event still pending.
    activeEvents.erase(activeEvents.begin() + static_cast<long>(index));
    if (event->Callback)
        event->Callback();
    else if (event->CallbackArg)
        event->CallbackArg(event->Argument);
}

}  // namespace Classes::Core
