// Firing the weapon: the gate of a tap, the shot's hit resolution, enemy deaths and the end of
// slow motion after its target kills.
#include "gameplay/WeaponFixture.h"

using namespace Classes::Impl::Gameplay;
using GameplayTests::MapTimeScale;
using GameplayTests::WeaponFireTest;

namespace {

// The camera looks along +z from the origin and the tap is at mid-screen, so an enemy on the z
// axis lies right under the finger.
TEST_F(WeaponFireTest, ATapInSlowMotionKillsTheEnemyUnderTheFingerOnce) {
    ASSERT_EQ(game->State(), GameState::Playing);
    Enemy* enemy = AddEnemy("Gunman", 6);
    slowmotion->In(1, "", false);
    Tap();
    ASSERT_EQ(kills, std::vector<Enemy*>{enemy});
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 0);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], std::vector<IWeaponHitReceiver*>{enemy});
    // Half a second is less than the real second that slow motion lasts after its target kill, so
    // the second tap still comes within it.
    StepSeconds(0.5f);
    Tap();  // a dead enemy takes the hit without dying again
    EXPECT_EQ(kills.size(), 1u);
}

// The input event is raised before the gate decides, so it counts taps that fire nothing.
// CanFireAnyTime then opens the gate without slow motion.
TEST_F(WeaponFireTest, ATapOutsideSlowMotionOnlyAnnouncesTheInput) {
    Enemy* enemy = AddEnemy("Gunman", 6);
    Tap();
    EXPECT_EQ(inputs, 1);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(enemy->IsDead());
    weapon->CanFireAnyTime = true;
    Tap();
    EXPECT_TRUE(enemy->IsDead());
}

// Positions are multiplied by the screen's pixel size: (-0.5, 0.5) is half a screen left of the
// window at mid-height, and (0.5, 1.5) half a screen above it.
struct StrayTap {
    const char* name;
    Engine::Vector2 where;  // in screen sizes from the lower left corner
    bool withoutCamera;
};

class WeaponStrayTapTest : public WeaponFireTest, public ::testing::WithParamInterface<StrayTap> {};

TEST_P(WeaponStrayTapTest, ATapOutsideTheWindowOrWithoutACameraShootsNothing) {
    const StrayTap& c = GetParam();
    Enemy* enemy = AddEnemy("Gunman", 6);
    slowmotion->In(1, "", false);
    const Engine::Vector2 at = camera->PixelSize() * c.where;
    // Right where the finger's ray would go if the tap were taken.
    const Engine::Ray ray = camera->ScreenPointToRay(at);
    // The enemy stands six units along that ray, so a shot let through by mistake would hit it and
    // fail the test.
    enemy->transform().SetPosition(ray.origin + ray.direction * 6.0f - Engine::Vector3(0, 1, 0));
    // The camera goes only after the position and the ray have been taken from it. The touches
    // below are queued by hand because Press() and Release() read the camera's size.
    if (c.withoutCamera) Engine::DestroyImmediate(&camera->gameObject());
    runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerDown, 0, at});
    Step();
    runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerUp, 0, at});
    Step();
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(enemy->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Taps, WeaponStrayTapTest,
                         ::testing::Values(StrayTap{"LeftOfTheWindow", {-0.5f, 0.5f}, false},
                                           StrayTap{"AboveTheWindow", {0.5f, 1.5f}, false},
                                           StrayTap{"NoCamera", {0.5f, 0.5f}, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Slow motion is on, so the failed level is the only thing that holds the shot back; the input is
// still announced.
TEST_F(WeaponFireTest, NoShotOnceTheLevelHasFailed) {
    Enemy* enemy = AddEnemy("Gunman", 6);
    slowmotion->In(1, "", false);
    Events::OnPlayerDeath();
    ASSERT_EQ(game->State(), GameState::Failed);
    Tap();
    EXPECT_EQ(inputs, 1);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(enemy->IsDead());
}

TEST_F(WeaponFireTest, DamageTakesHealthAndTheLastOfItKills) {
    Enemy* enemy = AddEnemy("Gunman", 6);
    ASSERT_EQ(enemy->MaxHealth(), 100);
    weapon->FireDamage = 40;
    slowmotion->In(1, "", false);
    for (int shot = 0; shot < 2; ++shot) {
        Tap();
        StepSeconds(0.1f);
    }
    // 100 - 40 - 40 = 20. The third hit of 40 takes more than is left, and health stops at 0
    // instead of going to -20.
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 20);
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_TRUE(kills.empty());
    Tap();
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 0);
    EXPECT_EQ(kills, std::vector<Enemy*>{enemy});
}

TEST_F(WeaponFireTest, TheShotPassesThroughEnemiesNearestFirstAndAWallStopsIt) {
    // The far enemy is created first, so the order of creation cannot pass for the order of
    // distance.
    Enemy* far = AddEnemy("Far", 12);
    Enemy* near = AddEnemy("Near", 6);
    AddWall(9);
    // Five target kills are more than the enemies present, so no kill here starts the end of slow
    // motion.
    slowmotion->In(5, "", false);
    Tap();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], std::vector<IWeaponHitReceiver*>{near});
    EXPECT_TRUE(near->IsDead());
    EXPECT_FALSE(far->IsDead());
}

TEST_F(WeaponFireTest, WithoutAWallTheShotKillsEveryEnemyAlongItInOrder) {
    Enemy* far = AddEnemy("Far", 12);
    Enemy* near = AddEnemy("Near", 6);
    slowmotion->In(5, "", false);
    Tap();
    EXPECT_EQ(kills, (std::vector<Enemy*>{near, far}));
}

TEST_F(WeaponFireTest, AWallInFrontBlocksTheShot) {
    Enemy* enemy = AddEnemy("Gunman", 8);
    AddWall(5);
    slowmotion->In(1, "", false);
    Tap();
    ASSERT_EQ(shots.size(), 1u);
    // The shot is reported even though it reached no receiver: one entry with an empty list.
    EXPECT_TRUE(shots[0].empty());
    EXPECT_FALSE(enemy->IsDead());
}

TEST_F(WeaponFireTest, AShotThroughTheHeadIsAHeadshotWhateverItTouchedFirst) {
    Enemy* enemy = AddEnemy("Gunman", 6);
    Engine::GameObject* head = scene->CreateGameObject("Head");
    head->SetParent(&enemy->gameObject(), false);
    // The head sits at z 6.6, behind the body's middle at 6, so the shot meets the body first and
    // must still count as a headshot.
    head->transform().SetLocalPosition({0, 0, 0.6f});
    enemy->HeadshotCollider = head->AddComponent<Engine::SphereCollider>();
    Enemy* plain = AddEnemy("Other", 12);
    slowmotion->In(5, "", false);
    Tap();
    ASSERT_EQ(kills, (std::vector<Enemy*>{enemy, plain}));
    EXPECT_TRUE(enemy->IsHeadshotKill());
    EXPECT_FALSE(plain->IsHeadshotKill());
}

// Both stand 1.2 to the side, one right and one left, so the thin cast misses them and only the
// hostage flag tells them apart.
TEST_F(WeaponFireTest, TheWiderSecondCastReachesEnemiesButNotHostages) {
    Enemy* gunman = AddEnemy("Gunman", 6);
    gunman->transform().SetPosition({1.2f, 0, 6});  // out of reach of the first, thinner cast
    Enemy* hostage = AddEnemy("Hostage", 9);
    hostage->transform().SetPosition({-1.2f, 0, 9});
    hostage->IsHostage = true;
    weapon->FireThicknessSecondAttempt = 1;
    slowmotion->In(5, "", false);
    Tap();
    EXPECT_TRUE(gunman->IsDead());
    EXPECT_FALSE(hostage->IsDead());
    // The log line proves that the wide cast reached the hostage and passed it over, rather than
    // missing it.
    EXPECT_EQ(capture.Sink().Count("hostage ignore fire raycastNumber > 0"), 1);
}

TEST_F(WeaponFireTest, TheFireIntervalHoldsBackTheNextShot) {
    // With only a wall ahead nobody dies, so slow motion lasts, and each shot is still recorded.
    AddWall(5);
    weapon->FireInterval = 0.5f;
    slowmotion->In(1, "", false);
    StepSeconds(0.5f);  // the interval also counts from the start of the clock
    Tap();
    // This tap comes only frames after the last, well under the 0.5 second interval. It adds to
    // the inputs but not to the shots.
    Tap();
    EXPECT_EQ(shots.size(), 1u);
    StepSeconds(0.5f);
    Tap();
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(inputs, 3);
}

TEST_F(WeaponFireTest, TheTargetKillsEndSlowMotionOneRealSecondLater) {
    AddEnemy("Near", 6);
    Enemy* far = AddEnemy("Far", 12);
    Engine::GameObject* wall = AddWall(9);
    // Two kills are needed. The wall at 9 shields the far enemy from the first shot, which leaves
    // the count at one.
    slowmotion->In(2, "", false);
    StepSeconds(0.5f);
    Tap();
    EXPECT_EQ(willOut, 0);
    EXPECT_FALSE(far->IsDead());
    // Removed at once, not at the end of a frame, so the next shot can pass.
    Engine::DestroyImmediate(wall);
    StepSeconds(0.2f);
    Tap();
    ASSERT_EQ(kills.size(), 2u);
    EXPECT_EQ(willOut, 1);
    // 0.9 seconds is just short of the one-second delay. The next 0.6 bring it to 1.5, past the
    // delay and the leaving phase, and time returns to the map's scale of 0.9, not to 1.
    StepSeconds(0.9f);
    EXPECT_TRUE(slowmotion->IsInSlowmo());
    StepSeconds(0.6f);
    EXPECT_FALSE(slowmotion->IsInOrLeavingSlowMo());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), MapTimeScale);
}

}  // namespace
