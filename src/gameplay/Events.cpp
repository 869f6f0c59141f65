#include "gameplay/Events.h"

#include <utility>

namespace Classes::Impl::Gameplay {

// Constant-initialised, so start-up code in other files may add handlers before main.
constinit Engine::Event<> Events::PlayMapCalled;
constinit Engine::Event<Maps::MapLoadMode> Events::MapWillLoad;
constinit Engine::Event<Maps::Map*> Events::OldMapWillDestroy;
constinit Engine::Event<> Events::MapWasLoaded;
constinit Engine::Event<> Events::LevelNumberChanged;
constinit Engine::Event<> Events::StateChanged;
constinit Engine::Event<Weapon*, WeaponTriggers> Events::WeaponTrigger;
constinit Engine::Event<Weapon*, const Engine::Finger&> Events::FireInput;
constinit Engine::Event<Weapon*, const std::vector<IWeaponHitReceiver*>&> Events::Fire;
constinit Engine::Event<Weapon*, const Engine::RaycastHit&, IWeaponHitReceiver*, const void*> Events::FireHit;
constinit Engine::Event<Enemy*> Events::EnemyKill;
constinit Engine::Event<Enemy*> Events::PlayerKilledEnemyWithWeapon;
constinit Engine::Event<Collectable*> Events::CollectableClicked;
constinit Engine::Event<Weapon*> Events::WeaponReskinned;
constinit Engine::Event<> Events::SlowMotionIn;
constinit Engine::Event<> Events::SlowMotionOut;
constinit Engine::Event<> Events::SlowMotionWillOut;
constinit Engine::Event<> Events::PlayerWillDeath;
constinit Engine::Event<> Events::PlayerDeath;
constinit Engine::Event<> Events::PlaybackStarted;
constinit Engine::Event<> Events::RealtimeStarted;
constinit Engine::Event<Enemy*> Events::HostageCameraStarted;
constinit Engine::Event<Door*> Events::DoorKicked;
constinit Engine::Event<WeaponType, WeaponType> Events::UIWillSwitchWeapon;

Events::RaiseObserver Events::raiseObserver;

template <typename... Args, typename... Values>
void Events::Raise(std::string_view name, const Engine::Event<Args...>& event, Values&&... values) {
    if (raiseObserver) raiseObserver(name);
    event.Raise(std::forward<Values>(values)...);
}

void Events::OnPlayMapCalled() { Raise("PlayMapCalled", PlayMapCalled); }
void Events::OnMapWillLoad(Maps::MapLoadMode mode) { Raise("MapWillLoad", MapWillLoad, mode); }
void Events::OnOldMapWillDestroy(Maps::Map* map) { Raise("OldMapWillDestroy", OldMapWillDestroy, map); }
void Events::OnMapWasLoaded() { Raise("MapWasLoaded", MapWasLoaded); }
void Events::OnLevelNumberChanged() { Raise("LevelNumberChanged", LevelNumberChanged); }
void Events::OnStateChanged() { Raise("StateChanged", StateChanged); }
void Events::OnWeaponTrigger(Weapon* weapon, WeaponTriggers trigger) {
    Raise("WeaponTrigger", WeaponTrigger, weapon, trigger);
}
void Events::OnFireInput(Weapon* weapon, const Engine::Finger& finger) {
    Raise("FireInput", FireInput, weapon, finger);
}
void Events::OnFire(Weapon* weapon, const std::vector<IWeaponHitReceiver*>& hitReceivers) {
    Raise("Fire", Fire, weapon, hitReceivers);
}
void Events::OnFireHit(Weapon* weapon, const Engine::RaycastHit& hit, IWeaponHitReceiver* receiver,
                       const void* hitData) {
    Raise("FireHit", FireHit, weapon, hit, receiver, hitData);
}
void Events::OnEnemyKill(Enemy* enemy) { Raise("EnemyKill", EnemyKill, enemy); }
void Events::OnPlayerKilledEnemy(Enemy* enemy) {
    Raise("PlayerKilledEnemyWithWeapon", PlayerKilledEnemyWithWeapon, enemy);
}
void Events::OnCollectableClicked(Collectable* collectable) {
    Raise("CollectableClicked", CollectableClicked, collectable);
}
void Events::OnWeaponReskinned(Weapon* weapon) { Raise("WeaponReskinned", WeaponReskinned, weapon); }
void Events::OnSlowMotionIn() { Raise("SlowMotionIn", SlowMotionIn); }
void Events::OnSlowMotionOut() { Raise("SlowMotionOut", SlowMotionOut); }
void Events::OnSlowMotionWillOut() { Raise("SlowMotionWillOut", SlowMotionWillOut); }
void Events::OnPlayerWillDeath() { Raise("PlayerWillDeath", PlayerWillDeath); }
void Events::OnPlayerDeath() { Raise("PlayerDeath", PlayerDeath); }
void Events::OnPlaybackStarted() { Raise("PlaybackStarted", PlaybackStarted); }
void Events::OnRealtimeStarted() { Raise("RealtimeStarted", RealtimeStarted); }
void Events::OnHostageCameraStarted(Enemy* hostage) { Raise("HostageCameraStarted", HostageCameraStarted, hostage); }
void Events::OnDoorKicked(Door* door) { Raise("DoorKicked", DoorKicked, door); }
void Events::OnUIWillSwitchWeapon(WeaponType previous, WeaponType next) {
    Raise("UIWillSwitchWeapon", UIWillSwitchWeapon, previous, next);
}

void Events::SetRaiseObserver(RaiseObserver observer) { raiseObserver = std::move(observer); }

void Events::ClearAll() {
    Visit([](std::string_view, auto& event) { event.Clear(); });
    raiseObserver = nullptr;
}

}  // namespace Classes::Impl::Gameplay
