// The enemy's health bar: only stronger enemies that are no hostages have one to show; it is
// on only while the enemy's slow-motion phase wants it killed, and faces the player's camera.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "gameplay/HealthBarFixture.h"
#include "gameplay/Player.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::HealthTier;

// Takes the base fixture as it is, since every case in its test makes its own enemy.
class EnemyHealthbarTest : public HealthBarFixture {};

TEST_F(EnemyHealthbarTest, OnlyAStrongerEnemyThatIsNoHostageCanShowItsBar) {
    struct Case {
        const char* name;
        HealthTier tier;
        bool hostage;
        bool withBar;
        bool canShow;
    };
    const Case cases[] = {
        {"default tier", HealthTier::Default, false, true, false},
        {"high tier", HealthTier::High, false, true, true},
        {"very high tier", HealthTier::VeryHigh, false, true, true},
        {"hostage of a high tier", HealthTier::High, true, true, false},
        {"no bar", HealthTier::High, false, false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enemies of earlier cases stay in the scene, so each new one gets its own place: x runs
        // 3, 6, 9, 12, 15.
        Enemy* enemy = MakeEnemyWithBar(c.name, x += 3, c.tier, c.hostage);
        UIHealthBar* bar = enemy->Healthbar.Get();
        if (!c.withBar) {
            // The fixture makes a bar with the enemy, so the case without one destroys it, runs a
            // frame and sets the enemy up again. From here on bar must not be read, which is why
            // the checks on it below are guarded by withBar.
            Engine::Destroy(&bar->gameObject());
            Step();
            enemy->Setup(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
        }
        EXPECT_EQ(enemy->CanShowHealthbar(), c.canShow);
        if (c.withBar) {
            // Set-up hands the bar its enemy and switches it on exactly when it can show.
            EXPECT_EQ(bar->Target(), enemy);
            EXPECT_EQ(bar->CanShow(), c.canShow);
            EXPECT_EQ(bar->gameObject().activeSelf(), c.canShow);
        }
    }
}

class EnemyHealthbarFrameTest : public HealthBarFixture {
protected:
    // The base goes first because it prepares the scene the enemy is made in. The name "strong"
    // matters: the tests pass the same string to slowmo->In to make this enemy the wanted one.
    void SetUp() override {
        HealthBarFixture::SetUp();
        enemy = MakeEnemyWithBar("strong", 0, HealthTier::High);
        bar = enemy->Healthbar.Get();
        enemy->StartAction();
    }
    bool BarOn() const { return bar->gameObject().activeSelf(); }

    Enemy* enemy = nullptr;
    UIHealthBar* bar = nullptr;
};

TEST_F(EnemyHealthbarFrameTest, TheBarIsOnOnlyWhileTheEnemysPhaseWantsItKilled) {
    Step();
    EXPECT_FALSE(BarOn()) << "outside slow motion";
    // The phase names an enemy that does not exist here, so slow motion alone must not switch the
    // bar on.
    slowmo->In(5, "someoneElse", false);
    Step();
    EXPECT_FALSE(BarOn()) << "a phase for other enemies";
    slowmo->Out(true);
    slowmo->In(5, "strong", false);
    Step();
    EXPECT_TRUE(BarOn());
    slowmo->Out(true);
    Step();
    EXPECT_FALSE(BarOn());
}

TEST_F(EnemyHealthbarFrameTest, TheBarStaysOffBeforeTheActionStarts) {
    // The tier is high and the phase below names this enemy, so the missing StartAction is the one
    // thing left that keeps the bar off.
    Enemy* waiting = MakeEnemyWithBar("waiting", 4, HealthTier::High);
    slowmo->In(5, "waiting", false);
    Step(3);
    EXPECT_FALSE(waiting->Healthbar->gameObject().activeSelf());
}

TEST_F(EnemyHealthbarFrameTest, AShownBarTurnsToThePlayersCamera) {
    auto* player = Classes::Impl::Gameplay::Player::Instance();
    Engine::GameObject* cameraObject = scene->CreateGameObject("camera");
    // The camera stands at x = 3 while the enemy was made at x = 0, so the line from camera to bar
    // has a sideways part that the bar has to follow.
    cameraObject->transform().SetPosition({3, 1.6f, -4});
    player->VirtualCamera = cameraObject->AddComponent<Engine::VirtualCamera>();
    slowmo->In(5, "strong", false);
    StepSeconds(0.5f);
    ASSERT_TRUE(BarOn());
    // An angle measured on a hidden or fully transparent bar would prove nothing, so both are
    // ruled out first. The half second above gives the alpha time to leave 0.
    ASSERT_GT(bar->Alpha(), 0);
    // Readable: the canvas's forward axis points from the camera through it.
    const Engine::Vector3 fromCamera = bar->transform().position() - cameraObject->transform().position();
    EXPECT_LT(Engine::Vec::Angle(bar->transform().forward(), fromCamera), 0.5f);
}

}  // namespace
}  // namespace GameplayTests
