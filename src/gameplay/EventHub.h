#pragma once
// The handler lists of the event hub and its raise observer, one set per runtime: a new runtime
// starts with no listeners. Game code reaches them through the static names of `Events`.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Runtime.h"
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

class EventHub final : public Engine::RuntimeService {
public:
    explicit EventHub(Engine::Runtime&) {}

    /// Called with the event's name at the start of every raise, before the handlers.
    using RaiseObserver = std::function<void(std::string_view eventName)>;
    RaiseObserver raiseObserver;

    Engine::Event<> PlayMapCalled;
    Engine::Event<Maps::MapLoadMode> MapWillLoad;
    Engine::Event<Maps::Map*> OldMapWillDestroy;
    Engine::Event<> MapWasLoaded;
    Engine::Event<> LevelNumberChanged;
    Engine::Event<> StateChanged;
    Engine::Event<Weapon*, WeaponTriggers> WeaponTrigger;
    Engine::Event<Weapon*, const Engine::Finger&> FireInput;
    /// The receivers hit by the shot; may be empty.
    Engine::Event<Weapon*, const std::vector<IWeaponHitReceiver*>&> Fire;
    /// Once per receiver hit, before Fire; `hitData` is whatever the weapon attaches to the hit.
    Engine::Event<Weapon*, const Engine::RaycastHit&, IWeaponHitReceiver*, const void*> FireHit;
    Engine::Event<Enemy*> EnemyKill;
    Engine::Event<Enemy*> PlayerKilledEnemyWithWeapon;
    Engine::Event<Collectable*> CollectableClicked;
    Engine::Event<Weapon*> WeaponReskinned;
    Engine::Event<> SlowMotionIn;
    Engine::Event<> SlowMotionOut;
    Engine::Event<> SlowMotionWillOut;
    Engine::Event<> PlayerWillDeath;
    Engine::Event<> PlayerDeath;
    Engine::Event<> PlaybackStarted;
    Engine::Event<> RealtimeStarted;
    /// The hostage whose camera was placed.
    Engine::Event<Enemy*> HostageCameraStarted;
    Engine::Event<Door*> DoorKicked;
    /// Previous weapon type, new weapon type.
    Engine::Event<WeaponType, WeaponType> UIWillSwitchWeapon;
};

}  // namespace Classes::Impl::Gameplay
