// The health bar: bound to an enemy it shows the health left at once, then follows hits with a
// quick main bar and a slow trail; it fades in only during slow motion while the enemy lives.
#include <gtest/gtest.h>

#include "gameplay/HealthBarFixture.h"

namespace {

using Classes::Impl::Gameplay::HealthTier;

// Gives each test an enemy that has started its action, with its bar bound, and a weapon whose
// chest hit wounds without killing.
class UIHealthBarTest : public GameplayTests::HealthBarFixture {
protected:
    void SetUp() override {
        HealthBarFixture::SetUp();
        enemy = MakeEnemyWithBar("strong", 0, HealthTier::High);
        bar = enemy->Healthbar.Get();
        enemy->StartAction();  // the enemy keeps its bar off before
        weapon->FireDamage = 50;
    }
    float MainFill() const { return bar->UIMainBar->FillAmount; }
    float TrailFill() const { return bar->UISecondaryBar->FillAmount; }
    const std::string& Label() const { return bar->UIHealthAmount->Content; }

    Enemy* enemy = nullptr;
    UIHealthBar* bar = nullptr;
};

TEST_F(UIHealthBarTest, SetupShowsTheFullHealthAtOnce) {
    // The tests with a wounding hit need this much health, so that a 50-damage shot leaves the
    // enemy alive.
    ASSERT_GE(enemy->MaxHealth(), 150);
    EXPECT_EQ(Label(), std::to_string(enemy->MaxHealth()));
    EXPECT_FLOAT_EQ(MainFill(), 1);
    EXPECT_FLOAT_EQ(TrailFill(), 1);
    EXPECT_FLOAT_EQ(bar->CurrentHealth01(), 1);
}

TEST_F(UIHealthBarTest, AHitMovesTheMainBarQuicklyAndTheTrailSlowly) {
    slowmo->In(5, "strong", false);
    Step();
    Shoot({ChestHit(enemy, 5)});
    // The health fraction drops with the hit itself, while the fills take time to reach it. With
    // 150 health and 50 lost the goal would be 100 / 150, about 0.667.
    const float goal = bar->CurrentHealth01();
    ASSERT_LT(goal, 1);
    StepSeconds(0.1f);
    // The label drops the fraction instead of rounding: 99.6 health reads "99".
    EXPECT_EQ(Label(), std::to_string(static_cast<int>(enemy->CurrentHealth())));
    EXPECT_LT(MainFill(), 1);
    EXPECT_GT(TrailFill(), MainFill()) << "the trail lags behind";
    StepSeconds(2);
    EXPECT_NEAR(MainFill(), goal, 1e-3);
    EXPECT_NEAR(TrailFill(), goal, 1e-3);
}

TEST_F(UIHealthBarTest, VisibleOnlyInSlowMotionWhileTheEnemyLives) {
    // Thirty frames instead of one, so a bar that wrongly faded in would have had time to do so.
    Step(30);
    EXPECT_FALSE(bar->ShouldBeVisible) << "no slow motion";
    Shoot({ChestHit(enemy, 5)});
    Step();
    EXPECT_FALSE(bar->ShouldBeVisible) << "damage alone does not show it";
    slowmo->In(5, "strong", false);
    StepSeconds(0.5f);
    EXPECT_TRUE(bar->ShouldBeVisible);
    EXPECT_GT(bar->Alpha(), 0.5f);
    // Zero doesn't make the shot harmless here: the check after it expects this hit to kill.
    weapon->FireDamage = 0;
    Shoot({ChestHit(enemy, 5)});
    Step();
    EXPECT_FALSE(bar->ShouldBeVisible) << "dead";
}

TEST_F(UIHealthBarTest, ABarSwitchedOnAgainStartsTransparentAtTheCurrentHealth) {
    slowmo->In(5, "strong", false);
    StepSeconds(0.5f);
    ASSERT_GT(bar->Alpha(), 0);
    // The hit lands while the bar is off, so it can't animate. No frame runs after it is switched
    // on either, so enabling it must itself clear the alpha and set both fills to the new health.
    bar->gameObject().SetActive(false);
    Shoot({ChestHit(enemy, 5)});
    bar->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(bar->Alpha(), 0);
    EXPECT_FLOAT_EQ(MainFill(), bar->CurrentHealth01());
    EXPECT_FLOAT_EQ(TrailFill(), bar->CurrentHealth01());
}

TEST_F(UIHealthBarTest, WithoutATargetNothingIsShownOrDividedByZero) {
    UIHealthBar* loose = MakeBar(nullptr);
    loose->gameObject().SetActive(true);
    Step();
    EXPECT_FALSE(loose->ShouldBeVisible);
    // With a maximum of 0 a plain division would be 0 / 0, a NaN that fails the comparison with 0
    // below; the fraction must come out as 0.
    EXPECT_EQ(loose->MaxHealth(), 0);
    EXPECT_FLOAT_EQ(loose->CurrentHealth01(), 0);
}

}  // namespace
