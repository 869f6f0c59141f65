// Weapon unlocks by level: the low and high schemes, unlocking in advance, the selection of a
// newly reached weapon, the progress toward the next one and a corrupt stored flag.
#include <gtest/gtest.h>

#include "engine/KeyValueStore.h"
#include "gameplay/Game.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponUnlocks.h"
#include "gameplay/World.h"

using namespace Classes::Impl::Gameplay;

namespace {

class WeaponUnlocksTest : public GameplayTests::GameFixture {
protected:
    // Builds a small world of three templates whose levels differ between the schemes. The
    // crossbow, for example, has level 2 in the low scheme and 4 in the high one, and the numbers
    // expected in the tests below follow from this table.
    WeaponUnlocksTest() {
        StartRuntime();
        World* world = scene->CreateGameObject("world")->AddComponent<World>();
        game = scene->CreateGameObject("game")->AddComponent<Game>();
        const struct {
            WeaponType type;
            int low, high;
        } weapons[] = {{WeaponType::Shotgun, 0, 0}, {WeaponType::AssaultRifle03, 1, 2}, {WeaponType::Crossbow, 2, 4}};
        for (const auto& w : weapons) {
            Engine::GameObject* object = scene->CreateGameObject(std::string(Engine::EnumName(w.type)));
            Weapon* weapon = object->AddComponent<Weapon>();
            weapon->Type = w.type;
            weapon->UnlockLevelLow = w.low;
            weapon->UnlockLevelHigh = w.high;
            object->SetActive(false);
            world->WeaponTemplates.emplace_back(weapon);
        }
    }
    // Dereferences the lookup directly, so it may be asked only for the three types the
    // constructor adds.
    const Weapon& Template(WeaponType type) { return *World::Instance()->GetWeaponTemplate(type); }
    void UseHighScheme() {
        Classes::Impl::SDK::RemoteConfig::SetValue(WeaponUnlocks::UnlockLevelVariantKey, "High");
    }
    Game* game = nullptr;
};

TEST_F(WeaponUnlocksTest, TheMinimumLevelFollowsTheSchemeAndComesTwoLevelsEarlierWhenUnlockedInAdvance) {
    struct Case {
        bool high, inAdvance;
        int minLevel;
    };
    // The crossbow's level is 2 in the low scheme and 4 in the high one, and unlocking in advance
    // takes two off: 2 - 2 = 0 and 4 - 2 = 2.
    for (const Case c : {Case{false, false, 2}, Case{true, false, 4}, Case{false, true, 0}, Case{true, true, 2}}) {
        // Clears the scheme left by the case before. Without this the third case would still run
        // on the high scheme and give 2 instead of 0.
        Classes::Impl::SDK::RemoteConfig::SetValues({});
        if (c.high) UseHighScheme();
        // The reset has to follow the change of the remote values, so that the scheme is read anew
        // for this case.
        WeaponUnlocks::ResetCache();
        // Writes 0 rather than skipping the key, which also overwrites a 1 from an earlier case.
        Engine::KeyValueStore::Current()->SetInt("WeaponUnlockInAdvance.Crossbow", c.inAdvance ? 1 : 0);
        EXPECT_EQ(WeaponUnlocks::MinLevel(Template(WeaponType::Crossbow)), c.minLevel)
            << "high " << c.high << ", in advance " << c.inAdvance;
    }
}

TEST_F(WeaponUnlocksTest, ReachingAWeaponsLevelUnlocksAndSelectsIt) {
    // No level has been set yet, and only the shotgun with its level 0 counts.
    EXPECT_EQ(WeaponUnlocks::UnlockedWeaponsCount(), 1);
    // Level 1 reaches the rifle's low level but not the crossbow's 2. Setting the level is all it
    // takes to change the stored weapon; the test never selects one itself.
    game->SetLevelNumber(1);
    EXPECT_EQ(Weapon::StoredWeaponType(), WeaponType::AssaultRifle03);
    EXPECT_TRUE(WeaponUnlocks::IsWeaponUnlocked(WeaponType::AssaultRifle03));
    EXPECT_FALSE(WeaponUnlocks::IsWeaponUnlocked(WeaponType::Crossbow));
    EXPECT_EQ(WeaponUnlocks::UnlockedWeaponsCount(), 2);

    // The crossbow may be unlocked ahead from two levels before its own.
    EXPECT_TRUE(WeaponUnlocks::CanUnlockInAdvance(Template(WeaponType::Crossbow)));
    // The flag lowers the crossbow's level from 2 to 0, so it counts as unlocked while the game is
    // still at level 1.
    WeaponUnlocks::UnlockInAdvance(Template(WeaponType::Crossbow));
    EXPECT_EQ(Engine::KeyValueStore::Current()->GetInt("WeaponUnlockInAdvance.Crossbow"), 1);
    EXPECT_EQ(Weapon::StoredWeaponType(), WeaponType::Crossbow);
    EXPECT_TRUE(WeaponUnlocks::IsWeaponUnlocked(WeaponType::Crossbow));
    EXPECT_FALSE(WeaponUnlocks::CanUnlockInAdvance(Template(WeaponType::Crossbow)));
}

TEST_F(WeaponUnlocksTest, ProgressTowardTheNextWeaponRunsFromTheLastLevelToThisOne) {
    UseHighScheme();  // shotgun 0, rifle 2, crossbow 4
    struct Case {
        int level, from, to;
        WeaponType next;
    };
    // The percentages span the levels between two weapons. The crossbow at 4 follows the rifle at
    // 2, so level 3 is one step of two and runs from 0 to 50, and level 4 runs from 50 to 100. A
    // weapon is still reported at the very level that unlocks it.
    for (const Case c : {Case{1, 0, 50, WeaponType::AssaultRifle03}, Case{3, 0, 50, WeaponType::Crossbow},
                         Case{4, 50, 100, WeaponType::Crossbow}}) {
        game->SetLevelNumber(c.level);
        const auto progress = WeaponUnlocks::GetWeaponUnlockPercentFromTo();
        EXPECT_EQ(progress.from, c.from) << "level " << c.level;
        EXPECT_EQ(progress.to, c.to) << "level " << c.level;
        EXPECT_EQ(progress.weapon, c.next) << "level " << c.level;
    }
    // Level 5 lies past the highest level in the table, the crossbow's 4, so the result carries no
    // weapon.
    game->SetLevelNumber(5);
    EXPECT_FALSE(WeaponUnlocks::GetWeaponUnlockPercentFromTo().weapon) << "no weapon left to unlock";
}

TEST_F(WeaponUnlocksTest, ACorruptInAdvanceFlagCountsAsNotUnlockedAndIsReportedOnce) {
    Engine::KeyValueStore::Current()->SetString("WeaponUnlockInAdvance.Crossbow", "yes");
    // The level stays at the low scheme's 2 instead of dropping to 0. Reading it three times is
    // what proves the single report: an error for each read would count 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WeaponUnlocks::MinLevel(Template(WeaponType::Crossbow)), 2);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "WeaponUnlockInAdvance.Crossbow"), 1);
}

}  // namespace
