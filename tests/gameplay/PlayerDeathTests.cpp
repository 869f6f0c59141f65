// The player's death by an enemy's kill shot: the kill camera, the flying bullet, the revive
// offer and its answers, the killing hit; and the shot statistics.
#include "gameplay/Player.h"

#include "engine/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Weapon.h"
#include "gameplay/EnemyBehaviourFixture.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "ui/UIRevive.h"

using namespace Classes::Impl::Gameplay;

namespace {

/// The publisher's network as a phone has it: a rewarded video is ready and its reward is
/// granted (or not) when it has been shown.
class RewardedVideoNetwork final : public Classes::Impl::SDK::IAdvertisingNetwork {
public:
    explicit RewardedVideoNetwork(bool grant) : grant(grant) {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void(bool)> done) override { done(false); }
    bool IsRewardedVideoAvailable() const override { return true; }
    // The answer is given before this call returns, so a test can check the outcome of a revive
    // click without stepping a frame.
    void ShowRewardedVideo(std::string_view context, std::function<void(bool)> done) override {
        contexts.emplace_back(context);
        done(grant);
    }
    bool grant;
    std::vector<std::string> contexts;
};

// Builds on the enemy fixture and counts the two death events: one is read when the death starts,
// the other once the bullet has hit. Without WithRevive there is no rewarded video and the death
// runs straight through; with it the offer can interrupt the bullet's flight, and the network's
// grant decides what a watched video brings.
class PlayerDeathTest : public GameplayTests::EnemyBehaviourFixture {
protected:
    PlayerDeathTest() {
        Events::PlayerWillDeath.Add(this, [this] { ++willDeaths; });
        Events::PlayerDeath.Add(this, [this] { ++deaths; });
    }
    /// A gunman at gun point in a running phase, aiming for one real second.
    Enemy* Gunman() {
        Enemy* enemy = AddEnemy("gunman", 0, 6, [](Enemy& e) { e.KillBulletRotation = 720; });
        Play();
        slowmotion->In(1, "gunman", false);
        return enemy;
    }
    // Call this before the shot, since the offer depends on a rewarded video being ready. The
    // fixture keeps its own pointer to the network so that a test can read the recorded contexts.
    void WithRevive(bool grant) {
        network = std::make_shared<RewardedVideoNetwork>(grant);
        Classes::Impl::SDK::IAdvertisingNetwork::SetCurrent(network);
        revive = scene->CreateGameObject("revive")->AddComponent<Classes::Impl::UI::UIRevive>();
    }
    Engine::Vector3 BulletPosition(const Enemy& enemy) const { return enemy.KillBullet->transform().position(); }

    int willDeaths = 0, deaths = 0;
    std::shared_ptr<RewardedVideoNetwork> network;
    Classes::Impl::UI::UIRevive* revive = nullptr;
};

TEST_F(PlayerDeathTest, AnEnemyAtGunPointShootsAfterItsAimTimeAndTheBulletKillsThePlayer) {
    Enemy* enemy = Gunman();
    ASSERT_TRUE(StepUntil([&] { return enemy->IsPlayerAtGunPoint(); }, 1));
    // The aim is timed from the moment the enemy entered its current animation state, on the
    // real-time clock, because game time is slowed here.
    const float aimStart = enemy->CurrentAnimationStateEnterTime();
    ASSERT_TRUE(StepUntil([&] { return player->IsDeathStarted(); }, 2));
    EXPECT_GE(Engine::Time::realtimeSinceStartup() - aimStart, enemy->KillAimDuration);
    EXPECT_EQ(player->Killer(), enemy);
    EXPECT_EQ(willDeaths, 1);
    EXPECT_FALSE(player->CanRevive()) << "no rewarded video on this machine";
    // The player's camera is switched off so that the kill camera can take over.
    EXPECT_FALSE(player->VirtualCamera->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), slowmotion->SlowMotionTimeScale);
    EXPECT_EQ(brain->UpdateMethod, Engine::BrainUpdateMethod::SmartUpdate);
    // Time stays slowed during the death, so the camera brain has to ignore the time scale; both
    // brain settings are checked again after the hit, when they must be back to normal.
    EXPECT_TRUE(brain->IgnoreTimeScale);
    // The brain picks its active camera during a frame, so one step is needed before asking for
    // it.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), enemy->KillCamera.Get()) << "the kill camera cuts in";
    // Detached from the enemy, the camera can travel with the bullet instead of following the
    // shooter's body.
    EXPECT_EQ(enemy->KillCamera->transform().parent(), nullptr);

    ASSERT_TRUE(StepUntil([&] { return enemy->IsKillBulletMovementStarted(); }, 1));
    EXPECT_TRUE(enemy->KillBullet->activeSelf());
    EXPECT_EQ(enemy->KillBullet->transform().parent(), nullptr);
    const Engine::Vector3 camera = player->VirtualCamera->transform().position();
    const float startDistance = Engine::Vec::Distance(BulletPosition(*enemy), camera);
    const float flightStart = Engine::Time::realtimeSinceStartup();
    // Keeps the offset at the start of the flight; ten frames later it must be the same to within
    // a millimetre-sized tolerance.
    const Engine::Vector3 killCameraFromBullet = enemy->KillCamera->transform().position() - BulletPosition(*enemy);
    Step(10);
    EXPECT_LT(Engine::Vec::Distance(BulletPosition(*enemy), camera), startDistance) << "it flies at the camera";
    EXPECT_LT(Engine::Vec::Distance(enemy->KillCamera->transform().position() - BulletPosition(*enemy),
                                    killCameraFromBullet),
              1e-3f)
        << "the kill camera follows the bullet";
    ASSERT_TRUE(StepUntil([&] { return player->IsDeathFPSCameraEnabled(); }, 2));
    // The view returns to the player's eyes once the bullet is closer than this distance, which
    // happens before the hit: the two stages are separate.
    EXPECT_LT(Engine::Vec::Distance(BulletPosition(*enemy), camera), player->DeathEnableFPSCamBulletDist);
    EXPECT_TRUE(player->VirtualCamera->gameObject().activeSelf());
    EXPECT_FALSE(enemy->KillCamera->gameObject().activeSelf());
    EXPECT_FALSE(player->IsDeathBulletHit());

    ASSERT_TRUE(StepUntil([&] { return player->IsDeathBulletHit(); }, 1));
    // Measured in real seconds, the flight lasts KillBulletTime although the time scale is slowed;
    // the tolerance leaves room for whole frames.
    EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - flightStart, enemy->KillBulletTime, 0.05f)
        << "the flight runs on the real-time clock";
    // The hit ends everything the death had changed: the level fails, time runs at full speed,
    // slow motion is over and the brain is back on its usual update.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(game->State(), GameState::Failed);
    EXPECT_EQ(game->LatestFailRason(), FailReason::Death);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_FALSE(slowmotion->IsInSlowmo());
    EXPECT_EQ(brain->UpdateMethod, Engine::BrainUpdateMethod::LateUpdate);
    EXPECT_FALSE(brain->IgnoreTimeScale);
    EXPECT_TRUE(enemy->IsDancing());
    // Further frames must not raise the death event a second time.
    Step(30);
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerDeathTest, TheReviveOfferWaitsUntilTheBulletHasFlownTheMinimumDelay) {
    WithRevive(false);
    Enemy* enemy = Gunman();
    ASSERT_TRUE(StepUntil([&] { return enemy->IsKillBulletMovementStarted(); }, 3));
    EXPECT_TRUE(player->CanRevive());
    // The wait is counted from the start of the bullet's movement, not from the start of the
    // death. The offer has to stay hidden for as long as the elapsed real time is at or below the
    // minimum.
    while (Engine::Time::realtimeSinceStartup() - enemy->KillBulletMovementStartTime() <= player->ReviveMinDelay) {
        EXPECT_FALSE(revive->IsShown());
        Step();
    }
    // One more frame gives the player the chance to notice that the delay has passed.
    Step();
    ASSERT_TRUE(revive->IsShown());
    EXPECT_TRUE(enemy->IsKillBulletPaused());
    EXPECT_TRUE(playback->IsPaused());
    // Thirty frames with the offer open must leave the bullet exactly here, with playback paused
    // too.
    const Engine::Vector3 held = BulletPosition(*enemy);
    Step(30);
    EXPECT_TRUE(Engine::Vec::Equal(BulletPosition(*enemy), held)) << "the bullet waits for the answer";
    EXPECT_FALSE(player->IsDeathFPSCameraEnabled()) << "the view stays on the bullet while the offer is open";

    // Declining lets the same bullet fly on, so the remaining stages follow as in a death without
    // an offer.
    revive->OnSkipClick();
    EXPECT_FALSE(enemy->IsKillBulletPaused());
    ASSERT_TRUE(StepUntil([&] { return player->IsDeathFPSCameraEnabled(); }, 2));
    EXPECT_LT(Engine::Vec::Distance(BulletPosition(*enemy), player->VirtualCamera->transform().position()),
              player->DeathEnableFPSCamBulletDist);
    ASSERT_TRUE(StepUntil([&] { return player->IsDeathBulletHit(); }, 1));
    EXPECT_FALSE(revive->IsShown());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(game->State(), GameState::Failed);
}

TEST_F(PlayerDeathTest, AWatchedVideoCancelsTheDeathAndTheShooterDies) {
    WithRevive(true);
    Enemy* enemy = Gunman();
    ASSERT_TRUE(StepUntil([&] { return revive->IsShown(); }, 3));
    revive->OnReviveClick();
    // Comparing the whole vector also proves that the video was asked for only once.
    EXPECT_EQ(network->contexts, std::vector<std::string>{"PlayerDeathRevive"});
    // The reward is granted inside the click, so the death must already be undone here, before any
    // frame runs.
    EXPECT_FALSE(player->IsDeathStarted());
    EXPECT_EQ(player->Killer(), nullptr);
    EXPECT_TRUE(player->VirtualCamera->gameObject().activeSelf());
    EXPECT_FALSE(playback->IsPaused());
    EXPECT_FALSE(slowmotion->IsInSlowmo());
    EXPECT_TRUE(enemy->IsDead()) << "the revive kills the enemies in action";
    EXPECT_FALSE(enemy->KillBullet->activeSelf());
    EXPECT_FALSE(enemy->KillCamera->gameObject().activeSelf());
    // Two more simulated stretches of bullet flight would fit in here; a cancelled death must not
    // complete late.
    Step(120);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(game->State(), GameState::Playing);
    EXPECT_FALSE(player->IsDeathStarted());
}

TEST_F(PlayerDeathTest, ShotsCountAsHitsWhenAnEnemyIsAmongTheReceivers) {
    Enemy* enemy = AddEnemy("a");
    const struct {
        std::vector<IWeaponHitReceiver*> receivers;
        int hits;
    } cases[] = {{{}, 0}, {{enemy}, 1}, {{enemy, enemy}, 2}};
    // Both expected numbers are running totals over one player. The first shot hits nobody, the
    // second adds one hit, and the third lists the same enemy twice yet adds only one more, giving
    // 2.
    int fired = 0;
    for (const auto& c : cases) {
        // The statistics are fed by the event alone, so no weapon is needed.
        Events::OnFire(nullptr, c.receivers);
        ++fired;
        EXPECT_EQ(player->FireCount(), fired);
        EXPECT_EQ(player->FireHitsCount(), c.hits);
    }
}

}  // namespace

TEST_F(PlayerDeathTest, AKillByTheWeaponIsAnnouncedAndOtherKillsAreNot) {
    Enemy* shot = AddEnemy("shot", -1, 6);
    Enemy* other = AddEnemy("other", 1, 6);
    std::vector<Enemy*> announced;
    // The handler writes to a local vector, which is why it is removed again at the end of the
    // test.
    Events::PlayerKilledEnemyWithWeapon.Add(this, [&](Enemy* e) { announced.push_back(e); });
    Weapon* weapon = scene->CreateGameObject("Weapon")->AddComponent<Weapon>();
    weapon->FireDamage = 0;  // kills with one hit
    Engine::GameObject* head = shot->gameObject().FindChild(
        "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Neck/mixamorig:Head");
    ASSERT_NE(head, nullptr);
    Engine::RaycastHit hit;
    // The hit is put together by hand from the head's own collider, rigidbody and position, so no
    // ray has to be cast.
    hit.collider = head->GetComponent<Engine::Collider>();
    hit.rigidbody = head->GetComponent<Engine::Rigidbody>();
    hit.point = head->transform().position();
    bool block = false;
    shot->OnWeaponHit(*weapon, hit, block, 0);
    ASSERT_TRUE(shot->IsDead());
    // This enemy dies the way a revive kills, without a weapon hit.
    other->PlayerKillCanceledDie();
    ASSERT_TRUE(other->IsDead());
    EXPECT_EQ(announced, std::vector<Enemy*>{shot});
    // The kill count includes both deaths, while the announcement names only the enemy that was
    // shot.
    EXPECT_EQ(player->KillCount(), 2);
    Events::PlayerKilledEnemyWithWeapon.Remove(this);
}
