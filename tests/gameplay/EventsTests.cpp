/*
 * Checks the static event hub through which gameplay code announces what happens. Handlers are
 * added to an event under an owner, and a raise method first tells the optional observer the
 * event's name and then calls the handlers in the order they were added. The tests compare the
 * raise methods with the named list that Visit walks, and then cover arguments, duplicates,
 * changes during a raise, exceptions and clearing. The hub's state is shared by all callers, so
 * each test gets a fresh runtime along with its fixture.
 */
#include "gameplay/Events.h"

#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Classes::Impl::Gameplay;

// The hub only passes its arguments through, so the tests use distinct addresses of the right
// types without the game classes; nothing ever dereferences them.
struct FakeObjects {
    // Six blocks of 16 bytes, aligned for any ordinary type, so every slot gives a distinct and
    // properly aligned address.
    alignas(std::max_align_t) std::byte slots[6][16] = {};
    // The slot must be from 0 to 5; it is not checked. The result may be compared and passed on,
    // but no T lives there.
    template <typename T>
    T* At(int slot) {
        return reinterpret_cast<T*>(slots[slot]);
    }
};

class EventsTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;  // owns the hub

    std::vector<std::string> log;
    FakeObjects fakes;
};

// A handler registered as an object plus a member function, the pair that Remove needs to find it
// again. With removeSelfOnKick it unregisters itself from inside the raise that is calling it.
struct DoorListener {
    std::string name;
    std::vector<std::string>* log;
    bool removeSelfOnKick = false;

    void OnDoorKicked(Door*) {
        log->push_back(name);
        if (removeSelfOnKick) Events::DoorKicked.Remove(this, &DoorListener::OnDoorKicked);
    }
};

TEST_F(EventsTest, EveryEventIsReachableByItsName) {
    const std::vector<std::string> expected = {
        "PlayMapCalled", "MapWillLoad", "OldMapWillDestroy", "MapWasLoaded", "LevelNumberChanged",
        "StateChanged", "WeaponTrigger", "FireInput", "Fire", "FireHit", "EnemyKill",
        "PlayerKilledEnemyWithWeapon", "CollectableClicked", "WeaponReskinned", "SlowMotionIn",
        "SlowMotionOut", "SlowMotionWillOut", "PlayerWillDeath", "PlayerDeath", "PlaybackStarted",
        "RealtimeStarted", "HostageCameraStarted", "DoorKicked", "UIWillSwitchWeapon"};
    std::vector<std::string> names;
    std::set<const void*> events;
    // The events differ in their argument types, so the visitor is generic. Collecting their
    // addresses in a set reveals two names that share one event.
    Events::Visit([&](std::string_view name, auto& event) {
        names.emplace_back(name);
        events.insert(&event);
    });
    EXPECT_EQ(names, expected);
    EXPECT_EQ(events.size(), expected.size()) << "each name has an event of its own";
}

// Each raise method must announce and raise the event that Visit gives under the same name.
TEST_F(EventsTest, EveryRaiseTellsTheObserverAndRaisesTheEventOfThatName) {
    std::vector<std::pair<std::string, std::string>> raises;  // (observer, handler)
    // The observer opens an entry with an empty handler name, and the handler then fills in the
    // latest entry. This works only because the observer is told before the handlers run. If no
    // handler runs, the empty name remains and the comparison at the end fails.
    Events::SetRaiseObserver([&](std::string_view name) { raises.emplace_back(name, ""); });
    Events::Visit([&](std::string_view name, auto& event) {
        // The variadic lambda fits every event's signature. It keeps the name as a view, so the
        // text given by Visit has to outlive the visit.
        event.Add(this, [&raises, name](auto&&...) {
            ASSERT_FALSE(raises.empty());
            raises.back().second = name;
        });
    });

    auto* weapon = fakes.At<Weapon>(0);
    auto* enemy = fakes.At<Enemy>(1);
    const std::vector<IWeaponHitReceiver*> noHits;
    Events::OnPlayMapCalled();
    Events::OnMapWillLoad(Maps::MapLoadMode::Instantiated);
    Events::OnOldMapWillDestroy(fakes.At<Maps::Map>(2));
    Events::OnMapWasLoaded();
    Events::OnLevelNumberChanged();
    Events::OnStateChanged();
    Events::OnWeaponTrigger(weapon, WeaponTriggers::Show);
    Events::OnFireInput(weapon, *fakes.At<const Engine::Finger>(3));
    Events::OnFire(weapon, noHits);
    Events::OnFireHit(weapon, *fakes.At<const Engine::RaycastHit>(4), nullptr, nullptr);
    Events::OnEnemyKill(enemy);
    Events::OnPlayerKilledEnemy(enemy);
    Events::OnCollectableClicked(fakes.At<Collectable>(5));
    Events::OnWeaponReskinned(weapon);
    Events::OnSlowMotionIn();
    Events::OnSlowMotionOut();
    Events::OnSlowMotionWillOut();
    Events::OnPlayerWillDeath();
    Events::OnPlayerDeath();
    Events::OnPlaybackStarted();
    Events::OnRealtimeStarted();
    Events::OnHostageCameraStarted(enemy);
    // Slot 5 already served as the Collectable; reuse does no harm, since this test compares names
    // and not addresses.
    Events::OnDoorKicked(fakes.At<Door>(5));
    Events::OnUIWillSwitchWeapon(WeaponType::Shotgun, WeaponType::Crossbow);

    std::set<std::string> raised;
    for (const auto& [observed, handled] : raises) {
        EXPECT_EQ(observed, handled);
        raised.insert(observed);
    }
    // 24 raises with 24 different names leave no room for an event raised twice or left out.
    EXPECT_EQ(raises.size(), 24u);
    EXPECT_EQ(raised.size(), 24u) << "every event raised exactly once";
}

TEST_F(EventsTest, ArgumentsReachTheHandlersUnchanged) {
    auto* weapon = fakes.At<Weapon>(0);
    auto* receiver = fakes.At<IWeaponHitReceiver>(1);
    const auto& hit = *fakes.At<const Engine::RaycastHit>(2);
    const int hitData = 0;
    int calls = 0;
    Events::FireHit.Add(this, [&](Weapon* w, const Engine::RaycastHit& h, IWeaponHitReceiver* r, const void* d) {
        EXPECT_EQ(w, weapon);
        // Comparing addresses shows that the hit arrives by reference and is not copied on the
        // way.
        EXPECT_EQ(&h, &hit);
        EXPECT_EQ(r, receiver);
        EXPECT_EQ(d, &hitData);
        ++calls;
    });
    Events::UIWillSwitchWeapon.Add(this, [&](WeaponType previous, WeaponType next) {
        EXPECT_EQ(previous, WeaponType::FirePistol);
        EXPECT_EQ(next, WeaponType::GrenadeGun);
        ++calls;
    });
    Events::OnFireHit(weapon, hit, receiver, &hitData);
    Events::OnUIWillSwitchWeapon(WeaponType::FirePistol, WeaponType::GrenadeGun);
    // The checks inside the handlers would pass unnoticed if the handlers never ran; the count
    // rules that out.
    EXPECT_EQ(calls, 2);
}

TEST_F(EventsTest, PlayerKilledEnemyRaisesOnlyTheWeaponKillEvent) {
    auto* enemy = fakes.At<Enemy>(0);
    std::vector<Enemy*> weaponKills;
    int kills = 0;
    Events::PlayerKilledEnemyWithWeapon.Add(this, [&](Enemy* e) { weaponKills.push_back(e); });
    Events::EnemyKill.Add(this, [&](Enemy*) { ++kills; });
    // The method's name differs from its event's: it raises PlayerKilledEnemyWithWeapon, and code
    // that also wants EnemyKill has to raise that separately.
    Events::OnPlayerKilledEnemy(enemy);
    EXPECT_EQ(weaponKills, std::vector<Enemy*>{enemy});
    EXPECT_EQ(kills, 0);
}

TEST_F(EventsTest, RaiseWithoutHandlersOnlyTellsTheObserver) {
    Events::OnStateChanged();  // neither handlers nor observer
    std::vector<std::string> observed;
    Events::SetRaiseObserver([&](std::string_view name) { observed.emplace_back(name); });
    Events::OnStateChanged();
    EXPECT_EQ(observed, std::vector<std::string>{"StateChanged"});

    // A null observer turns the reporting off, so the next raise leaves the count at 1.
    Events::SetRaiseObserver(nullptr);
    Events::OnStateChanged();
    EXPECT_EQ(observed.size(), 1u);
}

TEST_F(EventsTest, DuplicateHandlersAndRemoval) {
    DoorListener game{"game", &log};
    Events::DoorKicked.Add(&game, &DoorListener::OnDoorKicked);
    // Adding the same pair again is not ignored: the listener is called once for each
    // registration.
    Events::DoorKicked.Add(&game, &DoorListener::OnDoorKicked);
    Events::OnDoorKicked(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"game", "game"}));

    // One call removes one registration, so the listener added twice is still called once
    // afterwards.
    EXPECT_TRUE(Events::DoorKicked.Remove(&game, &DoorListener::OnDoorKicked));
    log.clear();
    Events::OnDoorKicked(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"game"});

    DoorListener stranger{"stranger", &log};
    // The stranger uses the same member function but is another object, so nothing matches and the
    // existing registration stays.
    EXPECT_FALSE(Events::DoorKicked.Remove(&stranger, &DoorListener::OnDoorKicked));
    EXPECT_FALSE(Events::EnemyKill.Remove(this)) << "nothing was added there";
    EXPECT_EQ(Events::DoorKicked.Count(), 1u);
}

TEST_F(EventsTest, HandlerRemovingItselfDuringARaiseLetsTheOthersRun) {
    DoorListener first{"first", &log};
    DoorListener once{"once", &log, true};
    DoorListener last{"last", &log};
    Events::DoorKicked.Add(&first, &DoorListener::OnDoorKicked);
    Events::DoorKicked.Add(&once, &DoorListener::OnDoorKicked);
    Events::DoorKicked.Add(&last, &DoorListener::OnDoorKicked);
    // This handler runs last and adds first again in the middle of the raise. The log shows no
    // second "first" in that round, so a raise does not reach handlers added while it runs.
    Events::DoorKicked.Add(this, [&](Door*) {
        log.push_back("adder");
        Events::DoorKicked.Add(&first, &DoorListener::OnDoorKicked);  // from the next raise on
    });

    Events::OnDoorKicked(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "once", "last", "adder"}));
    log.clear();
    // Drops the adder by its owner, so the second raise adds nothing more. What remains is first,
    // last and the late registration of first at the end; once is gone since it removed itself.
    Events::DoorKicked.Remove(this);
    Events::OnDoorKicked(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "first"}));
}

TEST_F(EventsTest, HandlerExceptionReachesTheRaiser) {
    Events::PlayerDeath.Add(this, [&] { log.push_back("before"); });
    Events::PlayerDeath.Add(this, [] { throw std::runtime_error("listener failed"); });
    Events::PlayerDeath.Add(this, [&] { log.push_back("behind"); });
    // The hub does not catch what a handler throws. The exception ends the raise, so handlers
    // behind the failing one are skipped while the effects of earlier ones remain.
    EXPECT_THROW(Events::OnPlayerDeath(), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
}

TEST_F(EventsTest, ClearAllEmptiesEveryEventAndDropsTheObserver) {
    int observed = 0;
    Events::SetRaiseObserver([&](std::string_view) { ++observed; });
    // Every event gets a handler first; otherwise a total of 0 after clearing would prove nothing.
    Events::Visit([this](std::string_view, auto& event) { event.Add(this, [](auto&&...) {}); });
    Events::ClearAll();
    size_t handlers = 0;
    Events::Visit([&](std::string_view, auto& event) { handlers += event.Count(); });
    EXPECT_EQ(handlers, 0u);
    // A raise after clearing would still count up if the observer had survived.
    Events::OnMapWasLoaded();
    EXPECT_EQ(observed, 0);
}

}  // namespace
