#pragma once
// The game-wide event hub. Raisers call Events::OnX(...); listeners add and remove handlers on
// Events::X. The handler lists live for the whole run, across scenes and maps, so a listener that
// can be destroyed removes its own handlers.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "gameplay/WeaponType.h"
#include "gameplay/maps/MapLoadMode.h"

namespace Engine {
struct RaycastHit;
class Finger;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Weapon;
class Enemy;
class Door;
class Collectable;
class IWeaponHitReceiver;
namespace Maps {
class Map;
}

class Events {
public:
    Events() = delete;

    static Engine::Event<> PlayMapCalled;
    static Engine::Event<Maps::MapLoadMode> MapWillLoad;
    static Engine::Event<Maps::Map*> OldMapWillDestroy;
    static Engine::Event<> MapWasLoaded;
    static Engine::Event<> LevelNumberChanged;
    static Engine::Event<> StateChanged;
    static Engine::Event<Weapon*, WeaponTriggers> WeaponTrigger;
    static Engine::Event<Weapon*, const Engine::Finger&> FireInput;
    /// The receivers hit by the shot; may be empty.
    static Engine::Event<Weapon*, const std::vector<IWeaponHitReceiver*>&> Fire;
    /// Once per receiver hit, before Fire; `hitData` is whatever the weapon attaches to the hit.
    static Engine::Event<Weapon*, const Engine::RaycastHit&, IWeaponHitReceiver*, const void*> FireHit;
    static Engine::Event<Enemy*> EnemyKill;
    static Engine::Event<Enemy*> PlayerKilledEnemyWithWeapon;
    static Engine::Event<Collectable*> CollectableClicked;
    static Engine::Event<Weapon*> WeaponReskinned;
    static Engine::Event<> SlowMotionIn;
    static Engine::Event<> SlowMotionOut;
    static Engine::Event<> SlowMotionWillOut;
    static Engine::Event<> PlayerWillDeath;
    static Engine::Event<> PlayerDeath;
    static Engine::Event<> PlaybackStarted;
    static Engine::Event<> RealtimeStarted;
    /// The hostage whose camera was placed.
    static Engine::Event<Enemy*> HostageCameraStarted;
    static Engine::Event<Door*> DoorKicked;
    /// Previous weapon type, new weapon type.
    static Engine::Event<WeaponType, WeaponType> UIWillSwitchWeapon;

    static void OnPlayMapCalled();
    static void OnMapWillLoad(Maps::MapLoadMode mode);
    static void OnOldMapWillDestroy(Maps::Map* map);
    static void OnMapWasLoaded();
    static void OnLevelNumberChanged();
    static void OnStateChanged();
    static void OnWeaponTrigger(Weapon* weapon, WeaponTriggers trigger);
    static void OnFireInput(Weapon* weapon, const Engine::Finger& finger);
    static void OnFire(Weapon* weapon, const std::vector<IWeaponHitReceiver*>& hitReceivers);
    static void OnFireHit(Weapon* weapon, const Engine::RaycastHit& hit, IWeaponHitReceiver* receiver,
                          const void* hitData);
    static void OnEnemyKill(Enemy* enemy);
    static void OnPlayerKilledEnemy(Enemy* enemy);
    static void OnCollectableClicked(Collectable* collectable);
    static void OnWeaponReskinned(Weapon* weapon);
    static void OnSlowMotionIn();
    static void OnSlowMotionOut();
    static void OnSlowMotionWillOut();
    static void OnPlayerWillDeath();
    static void OnPlayerDeath();
    static void OnPlaybackStarted();
    static void OnRealtimeStarted();
    static void OnHostageCameraStarted(Enemy* hostage);
    static void OnDoorKicked(Door* door);
    static void OnUIWillSwitchWeapon(WeaponType previous, WeaponType next);

    /// Called with the event's name at the start of every OnX, before the handlers and also when
    /// there are none (the trace). An empty function removes the observer.
    using RaiseObserver = std::function<void(std::string_view eventName)>;
    static void SetRaiseObserver(RaiseObserver observer);

    /// Calls `visitor(name, event)` for every event of the hub, in the order declared above.
    template <typename Visitor>
    static void Visit(Visitor&& visitor);

    /// Removes every handler of every event and the raise observer (tests, restarts).
    static void ClearAll();

private:
    template <typename... Args, typename... Values>
    static void Raise(std::string_view name, const Engine::Event<Args...>& event, Values&&... values);

    static RaiseObserver raiseObserver;
};

template <typename Visitor>
void Events::Visit(Visitor&& visitor) {
    visitor(std::string_view("PlayMapCalled"), PlayMapCalled);
    visitor(std::string_view("MapWillLoad"), MapWillLoad);
    visitor(std::string_view("OldMapWillDestroy"), OldMapWillDestroy);
    visitor(std::string_view("MapWasLoaded"), MapWasLoaded);
    visitor(std::string_view("LevelNumberChanged"), LevelNumberChanged);
    visitor(std::string_view("StateChanged"), StateChanged);
    visitor(std::string_view("WeaponTrigger"), WeaponTrigger);
    visitor(std::string_view("FireInput"), FireInput);
    visitor(std::string_view("Fire"), Fire);
    visitor(std::string_view("FireHit"), FireHit);
    visitor(std::string_view("EnemyKill"), EnemyKill);
    visitor(std::string_view("PlayerKilledEnemyWithWeapon"), PlayerKilledEnemyWithWeapon);
    visitor(std::string_view("CollectableClicked"), CollectableClicked);
    visitor(std::string_view("WeaponReskinned"), WeaponReskinned);
    visitor(std::string_view("SlowMotionIn"), SlowMotionIn);
    visitor(std::string_view("SlowMotionOut"), SlowMotionOut);
    visitor(std::string_view("SlowMotionWillOut"), SlowMotionWillOut);
    visitor(std::string_view("PlayerWillDeath"), PlayerWillDeath);
    visitor(std::string_view("PlayerDeath"), PlayerDeath);
    visitor(std::string_view("PlaybackStarted"), PlaybackStarted);
    visitor(std::string_view("RealtimeStarted"), RealtimeStarted);
    visitor(std::string_view("HostageCameraStarted"), HostageCameraStarted);
    visitor(std::string_view("DoorKicked"), DoorKicked);
    visitor(std::string_view("UIWillSwitchWeapon"), UIWillSwitchWeapon);
}

}  // namespace Classes::Impl::Gameplay
