/*
 * Turns each static OnX call into a raise on the event hub of the current runtime. An OnX function
 * only picks the hub member and its name; the shared Raise template finds the hub, tells the raise
 * observer, then passes the arguments to that event's handlers. Nothing is kept here between
 * calls: handler lists and observer sit in the hub, so a runtime has to be current before anything
 * is raised or an observer is set.
 */
#include "gameplay/Events.h"

#include <utility>

namespace Classes::Impl::Gameplay {


namespace {
// Looked up afresh on each call instead of cached, so a raise after a change of runtime reaches
// the new runtime's listeners.
EventHub& Hub() { return Engine::Runtime::Current().Service<EventHub>(); }
}  // namespace

// Member is a pointer to one of EventHub's event fields, chosen at compile time. The name is a
// separate argument that nothing checks against Member, so a new OnX must keep the two in step.
// References such as the finger or the receiver list are forwarded without a copy at this level.
template <auto Member, typename... Values>
void Events::Raise(std::string_view name, Values&&... values) {
    EventHub& hub = Hub();
    // An empty std::function throws when called, hence the test.
    if (hub.raiseObserver) hub.raiseObserver(name);
    (hub.*Member).Raise(std::forward<Values>(values)...);
}

void Events::OnPlayMapCalled() { Raise<&EventHub::PlayMapCalled>("PlayMapCalled"); }
void Events::OnMapWillLoad(Maps::MapLoadMode mode) { Raise<&EventHub::MapWillLoad>("MapWillLoad", mode); }
void Events::OnOldMapWillDestroy(Maps::Map* map) { Raise<&EventHub::OldMapWillDestroy>("OldMapWillDestroy", map); }
void Events::OnMapWasLoaded() { Raise<&EventHub::MapWasLoaded>("MapWasLoaded"); }
void Events::OnLevelNumberChanged() { Raise<&EventHub::LevelNumberChanged>("LevelNumberChanged"); }
void Events::OnStateChanged() { Raise<&EventHub::StateChanged>("StateChanged"); }
void Events::OnWeaponTrigger(Weapon* weapon, WeaponTriggers trigger) {
    Raise<&EventHub::WeaponTrigger>("WeaponTrigger", weapon, trigger);
}
void Events::OnFireInput(Weapon* weapon, const Engine::Finger& finger) {
    Raise<&EventHub::FireInput>("FireInput", weapon, finger);
}
void Events::OnFire(Weapon* weapon, const std::vector<IWeaponHitReceiver*>& hitReceivers) {
    Raise<&EventHub::Fire>("Fire", weapon, hitReceivers);
}
void Events::OnFireHit(Weapon* weapon, const Engine::RaycastHit& hit, IWeaponHitReceiver* receiver,
                       const void* hitData) {
    Raise<&EventHub::FireHit>("FireHit", weapon, hit, receiver, hitData);
}
void Events::OnEnemyKill(Enemy* enemy) { Raise<&EventHub::EnemyKill>("EnemyKill", enemy); }
// The one raiser whose own name differs from its event: the observer sees
// PlayerKilledEnemyWithWeapon.
void Events::OnPlayerKilledEnemy(Enemy* enemy) {
    Raise<&EventHub::PlayerKilledEnemyWithWeapon>("PlayerKilledEnemyWithWeapon", enemy);
}
void Events::OnCollectableClicked(Collectable* collectable) {
    Raise<&EventHub::CollectableClicked>("CollectableClicked", collectable);
}
void Events::OnWeaponReskinned(Weapon* weapon) { Raise<&EventHub::WeaponReskinned>("WeaponReskinned", weapon); }
void Events::OnSlowMotionIn() { Raise<&EventHub::SlowMotionIn>("SlowMotionIn"); }
void Events::OnSlowMotionOut() { Raise<&EventHub::SlowMotionOut>("SlowMotionOut"); }
void Events::OnSlowMotionWillOut() { Raise<&EventHub::SlowMotionWillOut>("SlowMotionWillOut"); }
void Events::OnPlayerWillDeath() { Raise<&EventHub::PlayerWillDeath>("PlayerWillDeath"); }
void Events::OnPlayerDeath() { Raise<&EventHub::PlayerDeath>("PlayerDeath"); }
void Events::OnPlaybackStarted() { Raise<&EventHub::PlaybackStarted>("PlaybackStarted"); }
void Events::OnRealtimeStarted() { Raise<&EventHub::RealtimeStarted>("RealtimeStarted"); }
void Events::OnHostageCameraStarted(Enemy* hostage) { Raise<&EventHub::HostageCameraStarted>("HostageCameraStarted", hostage); }
void Events::OnDoorKicked(Door* door) { Raise<&EventHub::DoorKicked>("DoorKicked", door); }
void Events::OnUIWillSwitchWeapon(WeaponType previous, WeaponType next) {
    Raise<&EventHub::UIWillSwitchWeapon>("UIWillSwitchWeapon", previous, next);
}

// There is a single observer slot, so setting one replaces the one before.
void Events::SetRaiseObserver(RaiseObserver observer) { Hub().raiseObserver = std::move(observer); }

// Does nothing without a current runtime or when that runtime has no hub. The clearing goes
// through Visit, so an event added to EventHub but not to Visit would keep its handlers.
void Events::ClearAll() {
    if (!Engine::Runtime::HasCurrent()) return;
    if (EventHub* hub = Engine::Runtime::Current().FindService<EventHub>()) {
        Visit([](std::string_view, auto& event) { event.Clear(); });
        hub->raiseObserver = nullptr;
    }
}

}  // namespace Classes::Impl::Gameplay
