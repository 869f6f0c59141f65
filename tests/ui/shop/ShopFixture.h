/*
 * Sets up a small world and shop that the shop tests share, and records the haptic pulses and
 * analytics events they cause. The constructor starts the runtime, installs the two recorders as
 * the current services and then fills the world and the shop lists. Weapons and their shop items
 * are linked, so a level, a stored weapon and a shop index can be checked against each other. The
 * destructor puts the global services and the reload flag back, because they outlive a single
 * test.
 */
#pragma once
// A world with three weapon templates and a shop whose lists hold three items of each kind
// (the second hostage look is unlocked by default), with a recording haptics motor and a
// recording analytics SDK.
#include <memory>
#include <string>
#include <vector>

#include "engine/Haptics.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "services/sdk/ILevelAnalytics.h"
#include "ui/shop/UIShop.h"

namespace ShopTests {

// Always reports itself as enabled and ignores attempts to switch it off, so every requested pulse
// is recorded.
class RecordingHaptics final : public Engine::IHaptics {
public:
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    void Pulse(float duration, float) override { pulses.push_back(duration); }
    std::vector<float> pulses;
};

// One object plays both the analytics service and the level tracker it hands out. The tracker base
// is private, so outside code reaches it only through LevelTracker.
class RecordingAnalytics final : public Classes::Impl::SDK::ILevelAnalytics, private Classes::Impl::SDK::ILevelTracker {
public:
    ILevelTracker& LevelTracker(int) override { return *this; }
    // The name is copied into a string, since a view may not outlive the call.
    void CustomEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;

private:
    ILevelTracker& ProgressionStart() override { return *this; }
    ILevelTracker& ProgressionComplete() override { return *this; }
    ILevelTracker& ProgressionFailed() override { return *this; }
    // Events sent through the tracker join the same list and lose their value, so a test sees one
    // sequence whichever way an event was sent.
    ILevelTracker& CustomEvent(std::string_view name, std::optional<double>) override {
        events.emplace_back(name);
        return *this;
    }
};

class ShopFixture : public GameplayTests::GameFixture {
protected:
    using UIShop = Classes::Impl::UI::Shop::UIShop;
    using WeaponType = Classes::Impl::Gameplay::WeaponType;

    ShopFixture() {
        // The runtime comes first because everything below creates objects in its scene or uses
        // its services.
        StartRuntime(content.Path());
        // The previous motor is kept for the destructor. The recorder is a member of this fixture,
        // so leaving it current would leave a dangling pointer.
        previousHaptics = Engine::Haptics::Current();
        Engine::Haptics::SetCurrent(&haptics);
        Classes::Impl::SDK::ILevelAnalytics::SetCurrent(analytics);
        BuildWorldAndShop();
    }
    ~ShopFixture() override {
        Engine::Haptics::SetCurrent(previousHaptics);
        Classes::Impl::SDK::ILevelAnalytics::SetCurrent(nullptr);
        // The flag is static, and a purchase in one test would otherwise show up in the next.
        UIShop::SetShouldReloadMapOnHide(false);
    }

    void BuildWorldAndShop() {
        using namespace Classes::Impl;
        world = scene->CreateGameObject("World")->AddComponent<Gameplay::World>();
        shop = scene->CreateGameObject("Shop")->AddComponent<UIShop>();
        int level = 0;
        for (WeaponType type : {WeaponType::Shotgun, WeaponType::AssaultRifle03, WeaponType::Crossbow}) {
            Engine::GameObject* object = scene->CreateGameObject(std::string(Engine::EnumName(type)));
            auto* weapon = object->AddComponent<Gameplay::Weapon>();
            weapon->Type = type;
            // The levels count up with the list: shotgun 0, assault rifle 1, crossbow 2.
            weapon->UnlockLevelLow = weapon->UnlockLevelHigh = level++;
            // The weapon and the shop list share this one item, so code coming from either side
            // sees the same object. Its name is built from the type, as in "WeaponShotgun".
            weapon->ShopItem = Named<UI::Shop::WeaponShopItem>(std::string("Weapon") + std::string(Engine::EnumName(type)));
            object->SetActive(false);
            world->WeaponTemplates.emplace_back(weapon);
            // Items are added in template order, so a weapon's shop index here equals its unlock
            // level.
            shop->WeaponItems.push_back(weapon->ShopItem);
        }
        for (const char* name : {"EnemyDefault", "EnemyZombies", "EnemyPigs"})
            shop->EnemyItems.push_back(Named<UI::Shop::EnemyShopItem>(name));
        for (const char* name : {"HostageDefault", "HostageFree", "HostagePaid"})
            shop->HostageItems.push_back(Named<UI::Shop::HostageShopItem>(name));
        // This is the only item that is owned without being first in its list.
        shop->HostageItems[1]->UnlockedByDefault = true;
    }

    // The name is also what analytics reports, as in "ShopItemUnlock:EnemyZombies".
    template <typename T>
    static std::shared_ptr<T> Named(const std::string& name) {
        auto item = std::make_shared<T>();
        item->SetName(name);
        return item;
    }

    // Dereferences the current store, so it may be used only once the runtime has provided one.
    Engine::KeyValueStore& Store() { return *Engine::KeyValueStore::Current(); }

    RecordingHaptics haptics;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    Engine::IHaptics* previousHaptics = nullptr;
    Classes::Impl::Gameplay::World* world = nullptr;
    UIShop* shop = nullptr;
};

}  // namespace ShopTests
