#pragma once
// The game-wide event hub. Raisers call Events::OnX(...); listeners add and remove handlers on
// Events::X. The handler lists belong to the current runtime (EventHub) and live as long as it,
// across scenes and maps, so a listener that can be destroyed removes its own handlers.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/ServiceEvent.h"
#include "gameplay/EventHub.h"

namespace Classes::Impl::Gameplay {

class Events {
public:
    Events() = delete;

    static constexpr Engine::ServiceEvent<EventHub, &EventHub::PlayMapCalled> PlayMapCalled{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::MapWillLoad> MapWillLoad{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::OldMapWillDestroy> OldMapWillDestroy{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::MapWasLoaded> MapWasLoaded{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::LevelNumberChanged> LevelNumberChanged{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::StateChanged> StateChanged{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::WeaponTrigger> WeaponTrigger{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::FireInput> FireInput{};
    /// The receivers hit by the shot; may be empty.
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::Fire> Fire{};
    /// Once per receiver hit, before Fire; `hitData` is whatever the weapon attaches to the hit.
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::FireHit> FireHit{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::EnemyKill> EnemyKill{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::PlayerKilledEnemyWithWeapon> PlayerKilledEnemyWithWeapon{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::CollectableClicked> CollectableClicked{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::WeaponReskinned> WeaponReskinned{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::SlowMotionIn> SlowMotionIn{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::SlowMotionOut> SlowMotionOut{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::SlowMotionWillOut> SlowMotionWillOut{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::PlayerWillDeath> PlayerWillDeath{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::PlayerDeath> PlayerDeath{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::PlaybackStarted> PlaybackStarted{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::RealtimeStarted> RealtimeStarted{};
    /// The hostage whose camera was placed.
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::HostageCameraStarted> HostageCameraStarted{};
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::DoorKicked> DoorKicked{};
    /// Previous weapon type, new weapon type.
    static constexpr Engine::ServiceEvent<EventHub, &EventHub::UIWillSwitchWeapon> UIWillSwitchWeapon{};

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
    using RaiseObserver = EventHub::RaiseObserver;
    static void SetRaiseObserver(RaiseObserver observer);

    /// Calls `visitor(name, event)` for every event of the hub, in the order declared above
    /// (`event` is the static name, which reaches the current runtime's list).
    template <typename Visitor>
    static void Visit(Visitor&& visitor);

    /// Removes every handler of every event and the raise observer of the current runtime.
    static void ClearAll();

private:
    template <auto Member, typename... Values>
    static void Raise(std::string_view name, Values&&... values);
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
