/*
 * Checks that selecting a difficulty tier writes its health settings into the shared
 * EnemyHealthManager instance, and that a tier without any brings the defaults back. Select stores
 * the tier's name first and then calls UpdateCurrentTiler to apply it. The instance outlives a
 * test, so the fixture resets it on both sides.
 */
#include <gtest/gtest.h>

#include "gameplay/DifficultyBalancing.h"
#include "gameplay/EnemyHealthManager.h"
#include "support/RuntimeFixture.h"

namespace Classes::Impl::Gameplay {
namespace {

class DifficultyBalancingTest : public Railshot::Testing::RuntimeFixture {
protected:
    DifficultyBalancingTest() {
        EnemyHealthManager::ResetInstance();
        balancing = Create("difficulty")->AddComponent<DifficultyBalancing>();
        DifficultyTier plain{"Dlft"};
        DifficultyTier hard{"Hard"};
        hard.HasCustomEnemyHealthSetup = true;
        hard.CustomEnemyHealthSetup.MinIncreaseLevel = 2;
        hard.CustomEnemyHealthSetup.HighTierHealth = {300, 301};
        balancing->Tiers = {plain, hard};
    }
    ~DifficultyBalancingTest() override { EnemyHealthManager::ResetInstance(); }

    void Select(const char* tier) {
        balancing->TestTierHealth = tier;
        balancing->UpdateCurrentTiler();
    }

    DifficultyBalancing* balancing = nullptr;
};

TEST_F(DifficultyBalancingTest, ATierWithItsOwnHealthSetupReplacesTheGeneratorsSettingsUntilAnotherIsSelected) {
    // A separately built manager supplies the expected defaults, so the test holds no copy of
    // their numbers and is not touched by what Select writes to the shared instance.
    const EnemyHealthManager defaults;
    Select("Hard");
    EXPECT_EQ(EnemyHealthManager::Instance().MinIncreaseLevel, 2);
    EXPECT_EQ(EnemyHealthManager::Instance().HighTierHealth.Min, 300);
    // Fields the setup does not carry stay as they were.
    EXPECT_EQ(EnemyHealthManager::Instance().HostageMinLevel, defaults.HostageMinLevel);

    Select("Dlft");
    EXPECT_EQ(EnemyHealthManager::Instance().MinIncreaseLevel, defaults.MinIncreaseLevel);
    EXPECT_EQ(EnemyHealthManager::Instance().HighTierHealth.Min, defaults.HighTierHealth.Min);
}

}  // namespace
}  // namespace Classes::Impl::Gameplay
