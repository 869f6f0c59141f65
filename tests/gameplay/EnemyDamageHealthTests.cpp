// Enemy health from the health generator: tiers, promotion by level and probability, the
// per-enemy random number, and the working copy of the authored settings.
#include <gtest/gtest.h>

#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/LevelCurve.h"

using namespace Classes::Impl::Gameplay;

namespace {

// With the defaults, a promotion leads to the High tier, which is why rows that name no target
// tier expect 150 to 250.
EnemyHealthData Data(HealthTier tier, bool canIncrease = false,
                     HealthTierIncreaseProbability probability = HealthTierIncreaseProbability::Low,
                     HealthTier increaseTo = HealthTier::High) {
    EnemyHealthData d;
    d.Tier = tier;
    d.CanIncreaseTier = canIncrease;
    d.IncreaseTierProbability = probability;
    d.IncreaseTo = increaseTo;
    return d;
}

// Both ends count as inside, so a fixed amount can be written as a range from 100 to 100.
bool InRange(int value, int min, int max) { return value >= min && value <= max; }

// Constant curves take chance out of the promotion: the Low probability becomes 0 and never
// promotes, the High one becomes 1 and always does. Promotion starts at level 9, so even Always
// leaves 100 health at level 8. An enemy authored in a higher tier needs no promotion and gets its
// range from level 0 on.
TEST(EnemyHealthManager, TiersAndPromotionsGiveHealthInTheirRanges) {
    EnemyHealthManager m;
    m.IncreaseLowPrbByLevel = LevelCurve::Constant(0);
    m.IncreaseHighPrbByLevel = LevelCurve::Constant(1);
    struct Case {
        const char* name;
        EnemyHealthData data;
        int level;
        int min, max;
    };
    const Case cases[] = {
        {"default, not promotable", Data(HealthTier::Default), 30, 100, 100},
        {"always, below the first promotion level", Data(HealthTier::Default, true, HealthTierIncreaseProbability::Always), 8, 100, 100},
        {"always, at the first promotion level", Data(HealthTier::Default, true, HealthTierIncreaseProbability::Always), 9, 150, 250},
        {"always to very high", Data(HealthTier::Default, true, HealthTierIncreaseProbability::Always, HealthTier::VeryHigh), 9, 250, 400},
        {"low curve at 0", Data(HealthTier::Default, true, HealthTierIncreaseProbability::Low), 20, 100, 100},
        {"high curve at 1", Data(HealthTier::Default, true, HealthTierIncreaseProbability::High), 20, 150, 250},
        {"high tier at level 0", Data(HealthTier::High), 0, 150, 250},
        {"very high tier at level 0", Data(HealthTier::VeryHigh), 0, 250, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several identifiers give several random draws, so a range is not met by one lucky
        // number.
        for (const char* guid : {"A", "B", "C", "D"})
            EXPECT_TRUE(InRange(m.GenerateHealthAmount(c.data, guid, c.level), c.min, c.max));
    }
}

// The last argument of RandomForEnemy numbers the draw, and each level owns two of them, starting
// at twice the level. A High tier enemy at level 3 uses draw 6. A promoted enemy at level 10
// spends draw 20 on the promotion and takes its health from draw 21. Changing this numbering would
// change the health of existing enemies.
TEST(EnemyHealthManager, AHighTierEnemyTakesTheFirstDrawOfItsLevelWithoutAPromotionStep) {
    EnemyHealthManager m;
    // The draw is a fraction, and the cast cuts it down to whole health just as the generator
    // does.
    EXPECT_EQ(m.GenerateHealthAmount(Data(HealthTier::High), "G", 0),
              static_cast<int>(EnemyHealthManager::RandomForEnemy("G", 150, 250, 0)));
    EXPECT_EQ(m.GenerateHealthAmount(Data(HealthTier::High), "G", 3),
              static_cast<int>(EnemyHealthManager::RandomForEnemy("G", 150, 250, 6)));
    // A promoted enemy draws once more.
    EXPECT_EQ(m.GenerateHealthAmount(Data(HealthTier::Default, true, HealthTierIncreaseProbability::Always), "G", 10),
              static_cast<int>(EnemyHealthManager::RandomForEnemy("G", 150, 250, 21)));
}

// Health depends only on the settings, the identifier and the level, so replaying a level meets
// the same enemies.
TEST(EnemyHealthManager, TheSameEnemyAndLevelAlwaysGiveTheSameHealthAndOtherLevelsOther) {
    EnemyHealthManager m;
    const EnemyHealthData data = Data(HealthTier::VeryHigh);
    int differing = 0;
    for (const char* guid : {"e1", "e2", "e3", "e4", "e5"}) {
        EXPECT_EQ(m.GenerateHealthAmount(data, guid, 12), m.GenerateHealthAmount(data, guid, 12));
        // Two levels may give the same whole number by coincidence, so it is enough that one of
        // the five enemies differs.
        if (m.GenerateHealthAmount(data, guid, 12) != m.GenerateHealthAmount(data, guid, 13)) ++differing;
    }
    EXPECT_GT(differing, 0);
    // A negative draw number counts as 0.
    EXPECT_FLOAT_EQ(EnemyHealthManager::RandomForEnemy("e1", 0, 1, 0), EnemyHealthManager::RandomForEnemy("e1", 0, 1, -4));
    const float d = EnemyHealthManager::RandomForEnemy("e1", 0, 1, 5);
    // The lower bound can be drawn, the upper one cannot.
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 1);
}

// The switch overrides both the level limit and an enemy that is not marked as promotable, as the
// first row shows. The tier reached is still the one in IncreaseTo.
TEST(EnemyHealthManager, HighHealthAlwaysPromotesEveryEnemyFromLevelZero) {
    EnemyHealthManager m;
    m.HighHealthAlways = true;
    EXPECT_TRUE(InRange(m.GenerateHealthAmount(Data(HealthTier::Default), "G", 0), 150, 250));
    EXPECT_TRUE(InRange(m.GenerateHealthAmount(Data(HealthTier::Default, true, HealthTierIncreaseProbability::Low,
                                                     HealthTier::VeryHigh), "G", 0), 250, 400));
}

// Level 7.5 lies halfway between the keys at 5 and 10, so it gives 0.5. Level 15 lies halfway from
// 1 down to 0.5 and gives 0.75. Level 40 keeps the last key's 0.5, and a curve without keys gives
// 0.
TEST(LevelCurve, IsLinearBetweenKeysAndFlatBeyondThem) {
    const LevelCurve curve{{{5, 0}, {10, 1}, {20, 0.5f}}};
    struct Case {
        float level, value;
    };
    for (const Case c : {Case{0, 0}, Case{5, 0}, Case{7.5f, 0.5f}, Case{10, 1}, Case{15, 0.75f}, Case{40, 0.5f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.level), c.value);
    EXPECT_FLOAT_EQ(LevelCurve{}.Evaluate(3), 0);
}

// Supplies an authored settings asset. The high tier runs from 500 to 501, and since the upper
// bound is never drawn, 500 is the only whole amount it can give.
class EnemyHealthAssetTest : public GameplayTests::EnemyDamageFixture {
protected:
    EnemyHealthAssetTest() {
        WriteResource("EnemyHealthManager", R"({"asset": "EnemyHealthManager", "fields": {
            "DefaultTierHealth": 80, "HostageMinLevel": 2, "HighTierHealth": {"Min": 500, "Max": 501}}})");
    }
};

// ApplySetup changes the working copy, not the asset: the fields it names are replaced and
// DefaultTierHealth stays at 80. After a reset the asset's 500 is back, and MinIncreaseLevel
// returns to its built-in 9 because the asset does not mention it.
TEST_F(EnemyHealthAssetTest, TheWorkingCopyComesFromTheAssetAndATierSetupReplacesOnlyItsFields) {
    EnemyHealthManager& m = EnemyHealthManager::Instance();
    EXPECT_EQ(m.DefaultTierHealth, 80);
    EXPECT_EQ(m.HostageMinLevel, 2);
    EnemyHealthManagerSetup setup;
    setup.HighTierHealth = {10, 20};
    setup.MinIncreaseLevel = 3;
    m.ApplySetup(setup);
    EXPECT_EQ(m.HighTierHealth.Max, 20);
    EXPECT_EQ(m.MinIncreaseLevel, 3);
    EXPECT_EQ(m.DefaultTierHealth, 80);
    EnemyHealthManager::ResetInstance();
    EXPECT_EQ(EnemyHealthManager::Instance().HighTierHealth.Min, 500);
    EXPECT_EQ(EnemyHealthManager::Instance().MinIncreaseLevel, 9);
}

TEST_F(EnemyHealthAssetTest, AnEnemyTakesItsHealthWhenItWakesAndOnlyADefaultTierEnemyHasDefaultHealth) {
    Enemy* plain = MakeEnemy("Plain", 0, 6);
    EXPECT_EQ(plain->MaxHealth(), 80);
    EXPECT_FLOAT_EQ(plain->CurrentHealth(), 80);
    EXPECT_TRUE(EnemyHealthManager::Instance().IsDefaultTierHealth(*plain));

    // MakeEnemy would return an enemy that is already awake with default health. Here the object
    // is kept inactive so that the tier is set before waking draws the health.
    Engine::GameObject* object = scene->CreateGameObject("Tough");
    object->SetActive(false);
    Enemy* tough = object->AddComponent<Enemy>();
    tough->HealthData.Tier = HealthTier::High;
    object->SetActive(true);
    EXPECT_EQ(tough->MaxHealth(), 500);
    EXPECT_FALSE(EnemyHealthManager::Instance().IsDefaultTierHealth(*tough));
}

}  // namespace
