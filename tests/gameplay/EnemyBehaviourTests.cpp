// Enemy behaviour in a loaded level: how the action starts, the idle state, aiming and its
// clock, slow-motion culling, the bomber, the dance.
#include "gameplay/Enemy.h"

#include "engine/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Outline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/EnemyAnimatorState.h"
#include "gameplay/EnemyBehaviourFixture.h"
#include "gameplay/Door.h"
#include "gameplay/EnemyInstanceSetup.h"
#include "gameplay/GameLayers.h"
#include "gameplay/maps/Map.h"
#include "ui/UIHealthBar.h"

using namespace Classes::Impl::Gameplay;

namespace {

// Places toy soldiers in the fixture's loaded map, starts the run or slow motion by hand, and
// steps frames until the enemy's state can be checked. Authored fields go through AddEnemy's
// callback, which runs while the enemy is still inactive, so they are in place when it wakes. An
// enemy starts its action by sight once the game is Playing, or by StartAction when it is
// trigger-started. From there the tests follow its animator states, its aim clock, culling and
// overlays, much of which depends on the slow-motion phase set by In and Out.
class EnemyBehaviourTest : public GameplayTests::EnemyBehaviourFixture {};

TEST_F(EnemyBehaviourTest, TheIdleStateStandingIsPlayedWithItsTrailingSpace) {
    Enemy* enemy = AddEnemy("a");
    Step(2);
    // The fixture authors "Standing" without the space, and the enemy rewrites its own field to
    // the controller's spelling. The warning count of 0 below shows that the bare name was not
    // reported either.
    EXPECT_EQ(enemy->IdleState, "Standing ");
    EXPECT_EQ(StateOf(*enemy), "Standing ");
    ASSERT_NE(enemy->CurrentAnimatorState(), nullptr);
    EXPECT_TRUE(enemy->CurrentAnimatorState()->IsIdleState);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "Standing"), 0);
}

TEST_F(EnemyBehaviourTest, AnEnemyThatSeesThePlayerStartsOnlyOncePlaying) {
    Enemy* enemy = AddEnemy("a");
    Step(10);
    EXPECT_FALSE(enemy->IsActionStarted()) << "nothing starts before the run plays";
    Play();
    // Playback keeps running while the state goes back, which separates the two conditions: a
    // running playback alone must not start the enemy. The ten steps below would give it time to
    // do so.
    Classes::Impl::Gameplay::Events::OnMapWasLoaded();  // back to BeforePlay with the run playing
    ASSERT_EQ(game->State(), GameState::BeforePlay);
    Step(10);
    EXPECT_FALSE(enemy->IsActionStarted());
    // This event brings the state back to Playing, and a single step is then enough for the enemy
    // to see the player and start.
    Classes::Impl::Gameplay::Events::OnPlaybackStarted();
    Step();
    EXPECT_TRUE(enemy->IsActionStarted());
    EXPECT_TRUE(enemy->IsActionAnimationStarted());
    // The action flags are set in that same step, but the animator needs more frames to reach Aim,
    // so the test polls for up to 60 frames.
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Aim"; }, 1));
    EXPECT_TRUE(enemy->CurrentAnimatorState()->CanShoot);
    EXPECT_TRUE(enemy->Pistol->activeSelf());
}

TEST_F(EnemyBehaviourTest, SightIsBlockedByTheMaskedLayersAndTriggersOnlyStartByThemselves) {
    const int buildings = 1 << Classes::Impl::Gameplay::GameLayers::Buildings;
    Enemy* blocked = AddEnemy("blocked", -2, 6, [&](Enemy& e) { e.SeePlayerLayerMask = buildings; });
    Enemy* triggered = AddEnemy("triggered", 2, 6, [](Enemy& e) {
        e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
    });
    Engine::GameObject* wall = scene->CreateGameObject("Wall");
    wall->SetLayer(Classes::Impl::Gameplay::GameLayers::Buildings);
    // The line from the player at the origin to the blocked enemy at (-2, 6) crosses z = 3 at x =
    // -1, the middle of the wall, which spans x from -1.75 to -0.25. The line to the other enemy
    // crosses at x = 1, clear of the wall, so only its trigger setting holds that one back.
    wall->transform().SetPosition({-1, 1, 3});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({1.5f, 4, 0.2f});
    Play();
    Step(30);
    EXPECT_FALSE(blocked->IsActionStarted());
    EXPECT_FALSE(triggered->IsActionStarted()) << "a trigger-started enemy never starts by sight";
    // With the wall gone, the sight check that failed for 30 frames succeeds within two. The
    // trigger-started enemy still waits for StartAction.
    Engine::DestroyImmediate(wall);
    Step(2);
    EXPECT_TRUE(blocked->IsActionStarted());
    EXPECT_FALSE(triggered->IsActionStarted());
    triggered->StartAction();
    EXPECT_TRUE(triggered->IsActionStarted());
}

TEST_F(EnemyBehaviourTest, TheActionAnimationWaitsForTheDelayOnTheChosenClock) {
    const struct {
        // The delay is 1 second on either clock. At time scale 0.4 the game clock needs 1 / 0.4 =
        // 2.5 real seconds to cover it, while the real-time clock needs 1.
        bool realtime;
        float expectedRealSeconds;
    } cases[] = {{true, 1.0f}, {false, 2.5f}};  // game clock at time scale 0.4
    for (auto c : cases) {
        Enemy* enemy = AddEnemy(c.realtime ? "real" : "game", 0, 6, [&](Enemy& e) {
            e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
            e.ActionDelay = 1;
            e.ActionDelayRealtime = c.realtime;
        });
        Step();
        Engine::Time::SetTimeScale(0.4f);
        const float start = Engine::Time::realtimeSinceStartup();
        enemy->StartAction();
        EXPECT_FALSE(enemy->IsActionAnimationStarted());
        // The limit of 4 seconds leaves room for the slower case at 2.5. Elapsed time is measured
        // on the real clock in both cases, so the two results can be compared.
        ASSERT_TRUE(StepUntil([&] { return enemy->IsActionAnimationStarted(); }, 4));
        EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - start, c.expectedRealSeconds, 0.05f)
            << (c.realtime ? "real" : "game");
        // Restored so that the next case creates its enemy and takes its first step at normal
        // speed.
        Engine::Time::SetTimeScale(1);
    }
}

TEST_F(EnemyBehaviourTest, StartActionOnAnInactiveEnemyOrASecondTimeIsIgnored) {
    Enemy* enemy = AddEnemy("a", 0, 6, [](Enemy& e) {
        e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
        e.StartInvisible = true;
    });
    EXPECT_FALSE(enemy->IsVisible());
    enemy->gameObject().SetActive(false);
    // A call on an inactive enemy is dropped and leaves nothing marked as started, so the same
    // call after reactivation works normally.
    enemy->StartAction();
    EXPECT_FALSE(enemy->IsActionStarted());
    enemy->gameObject().SetActive(true);
    enemy->StartAction();
    EXPECT_TRUE(enemy->IsActionStarted());
    EXPECT_TRUE(enemy->IsVisible()) << "starting shows an enemy that started invisible";
    // The repeated call must leave the running action as it is, not toggle or reset it.
    enemy->StartAction();
    EXPECT_TRUE(enemy->IsActionStarted());
}

// Each parameter is a pair of the authored aim and the aim expected after the tier's factor is
// applied.
class EnemyAimScalingTest : public GameplayTests::EnemyBehaviourFixture,
                            public ::testing::WithParamInterface<std::pair<float, float>> {
protected:
    // The base constructor wakes the balancing object, and the tier is chosen at that moment, so
    // the factor has to be passed here. Setting it in a test body would be too late.
    EnemyAimScalingTest() : EnemyBehaviourFixture(0.5f) {}
};

TEST_P(EnemyAimScalingTest, OnlyAimsLongerThan2_4SecondsAreScaledByTheTier) {
    const auto [authored, expected] = GetParam();
    Enemy* enemy = AddEnemy("a", 0, 6, [&](Enemy& e) { e.KillAimDuration = authored; });
    Step();
    EXPECT_FLOAT_EQ(enemy->KillAimDuration, expected);
}

// 2.4 sits exactly on the limit and stays as authored. 2.5 is above it and becomes 2.5 * 0.5 =
// 1.25, while 1.0 is below it and is kept.
INSTANTIATE_TEST_SUITE_P(Aims, EnemyAimScalingTest,
                         ::testing::Values(std::pair{2.4f, 2.4f}, std::pair{2.5f, 1.25f}, std::pair{1.0f, 1.0f}));

TEST_F(EnemyBehaviourTest, ShotsComeOnlyInSlowMotionAfterTheAimTime) {
    Enemy* enemy = AddEnemy("a", 0, 6, [](Enemy& e) { e.KillAimDuration = 0.5f; });
    // With death switched off, the enemy can reach the point where it may kill without ending the
    // run, so its state can still be read afterwards.
    player->CanDeath = false;
    Play();
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Aim"; }, 1));
    // Twice the aim time of 0.5 passes, so the false results below come from the lack of slow
    // motion and not from an unfinished aim.
    StepSeconds(1);
    EXPECT_FALSE(enemy->IsPlayerAtGunPoint());
    EXPECT_FALSE(enemy->CanKillPlayer()) << "outside slow motion";
    // -1 is the value returned when there is no aim at all. A finished aim is negative too, so the
    // sign alone does not tell them apart; CanKillPlayer does.
    EXPECT_FLOAT_EQ(enemy->TimeBeforeCanKillPlayer(), -1);
    slowmotion->In(1, "a", false);
    EXPECT_TRUE(enemy->IsPlayerAtGunPoint());
    // No step is needed after In. The clock has counted since the enemy entered Aim, not since
    // slow motion began, so the 0.5 seconds were already used up.
    EXPECT_TRUE(enemy->CanKillPlayer());
    EXPECT_LT(enemy->TimeBeforeCanKillPlayer(), 0);
    Step(30);
    EXPECT_FALSE(player->IsDeathStarted()) << "CanDeath off";
}

// One case per combination of removed parts, since either one missing is enough to stop the kill
// shot. The name becomes the test's suffix.
struct MissingPart {
    const char* name;
    bool withoutBullet;
    bool withoutCamera;
};

class EnemyMissingKillShotTest : public GameplayTests::EnemyBehaviourFixture,
                                 public ::testing::WithParamInterface<MissingPart> {};

TEST_P(EnemyMissingKillShotTest, WithoutItsBulletOrKillCameraAnEnemyNeverAimsNorKills) {
    const MissingPart& c = GetParam();
    Enemy* enemy = AddEnemy("a", 0, 6, [&](Enemy& e) {
        e.KillAimDuration = 0.3f;
        // Both parts were assigned by AddEnemy before this callback, so clearing them here means
        // the enemy wakes without them.
        if (c.withoutBullet) e.KillBullet = nullptr;
        if (c.withoutCamera) e.KillCamera = nullptr;
    });
    Play();
    slowmotion->In(1, "a", false);
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Aim"; }, 1));
    // Far longer than the aim of 0.3, and slow motion is already on, so time and phase would both
    // allow a shot. CanDeath is left alone here, which makes the check that no death started
    // meaningful.
    StepSeconds(2);
    EXPECT_FALSE(enemy->IsPlayerAtGunPoint());
    EXPECT_FALSE(enemy->CanKillPlayer());
    EXPECT_FLOAT_EQ(enemy->TimeBeforeCanKillPlayer(), -1);
    EXPECT_FALSE(player->IsDeathStarted());
    EXPECT_EQ(game->State(), GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(Parts, EnemyMissingKillShotTest,
                         ::testing::Values(MissingPart{"NoBullet", true, false}, MissingPart{"NoKillCamera", false, true},
                                           MissingPart{"Neither", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EnemyBehaviourTest, EnteringAnotherStateRestartsTheAimClock) {
    Enemy* enemy = AddEnemy("a", 0, 6, [](Enemy& e) { e.KillAimDuration = 2; });
    player->CanDeath = false;
    Play();
    slowmotion->In(1, "a", false);
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Aim"; }, 1));
    // One second of the 2 second aim is spent here, plus the frames since Aim was entered, so less
    // than 1 second should be left.
    StepSeconds(1);
    const float left = enemy->TimeBeforeCanKillPlayer();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 1);
    const float shotAt = Engine::Time::realtimeSinceStartup();
    enemy->GetAnimator()->SetTrigger("Shoot");
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Shoot"; }, 1));
    EXPECT_FALSE(enemy->IsPlayerAtGunPoint()) << "the shooting state does not aim";
    // The poll stops on the first frame back in Aim. A restarted clock then shows nearly the full
    // 2 seconds, hence the check for more than 1.5; a clock that kept running would be below 1.
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Aim"; }, 3));
    EXPECT_GT(enemy->CurrentAnimationStateEnterTime(), shotAt);
    EXPECT_GT(enemy->TimeBeforeCanKillPlayer(), 1.5f);
    EXPECT_FALSE(enemy->CanKillPlayer());
}

TEST_F(EnemyBehaviourTest, SlowMotionCullingShowsAnEnemyInItsPhasesAndTheGapsBeforeThem) {
    Enemy* enemy = AddEnemy("both-2-4", 0, 6, [](Enemy& e) {
        // Sight would start the action as soon as the run plays, and an enemy in action is not
        // culled, so this one must wait for StartAction.
        e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
    });
    // The numbers are the positions of the run's slow-motion events that name this guid. Event 4
    // lists "both-2-4,other", so a guid also counts when it is one of several separated by commas.
    ASSERT_EQ(enemy->SlowMoNumbers(), (std::vector<int>{2, 4}));
    Play();
    // Before each phase and during it: hidden before 1, shown before and in 2, ...
    const bool expected[] = {false, false, true, true, false, false, true, true, false};
    for (int step = 0; step < 9; ++step) {
        // Odd steps enter a phase and even steps leave it: step 3 is inside phase 2, step 4 is the
        // gap before phase 3, and step 8 comes after phase 4. The enemy is therefore shown in
        // steps 2, 3, 6 and 7.
        if (step > 0 && step % 2 == 1) slowmotion->In(1, "", false);
        if (step > 0 && step % 2 == 0) slowmotion->Out(true);
        Step();
        EXPECT_EQ(!enemy->IsCulled(), expected[step]) << "step " << step << " phase " << slowmotion->SlowMoNumber();
        EXPECT_EQ(RenderersShown(*enemy), expected[step]) << "step " << step;
    }
    // The last step left the enemy culled, so becoming visible again is the effect of starting its
    // action.
    enemy->StartAction();
    Step();
    EXPECT_FALSE(enemy->IsCulled()) << "an enemy in action is never culled";
    EXPECT_TRUE(RenderersShown(*enemy));
}

TEST_F(EnemyBehaviourTest, AnEnemyNamedByNoPhaseOrWithoutCullingIsNeverCulled) {
    Enemy* unnamed = AddEnemy("nobody", -2, 6);
    // Phase 3 is still ahead and the gap before phase 1 does not belong to it, so with culling on
    // this enemy would be hidden now.
    Enemy* unculled = AddEnemy("phase-three", 2, 6, [](Enemy& e) { e.SlowMoCulling = false; });
    EXPECT_TRUE(unnamed->SlowMoNumbers().empty());
    EXPECT_EQ(unculled->SlowMoNumbers(), (std::vector<int>{3}));
    Step();
    EXPECT_FALSE(unnamed->IsCulled());
    EXPECT_FALSE(unculled->IsCulled());
    EXPECT_TRUE(RenderersShown(*unculled));
}

TEST_F(EnemyBehaviourTest, ABomberWithoutBombsVanishesNextToThePlayerWithoutHarm) {
    Enemy* bomber = AddEnemy("a", 0, 6, [](Enemy& e) {
        e.IsExplosiveAction = true;
        e.ExplosiveShowBombs = false;
        // The enemy stands 6 away, already inside the distance of 10, so it does not have to run
        // up to the player first.
        e.ExplosiveKillDistance = 10;
    });
    Play();
    ASSERT_TRUE(StepUntil([&] { return !bomber->gameObject().activeSelf(); }, 2));
    EXPECT_FALSE(player->IsDeathStarted());
    EXPECT_EQ(game->State(), GameState::Playing);
    EXPECT_EQ(std::count(Enemy::Instances().begin(), Enemy::Instances().end(), bomber), 0)
        << "a disabled enemy leaves the list";
}

TEST_F(EnemyBehaviourTest, ABomberWithBombsExplodesAndKillsThePlayer) {
    Engine::GameObject* explosion = scene->CreateGameObject("Explosion");
    explosion->SetActive(false);
    Enemy* bomber = AddEnemy("a", 0, 6, [&](Enemy& e) {
        e.IsExplosiveAction = true;
        e.ExplosiveKillDistance = 10;
        e.ExplosionTemplate = explosion;
    });
    int deaths = 0;
    // Counts deaths through the event, because the player's own flags would look the same after a
    // second one.
    Classes::Impl::Gameplay::Events::PlayerDeath.Add(this, [&] { ++deaths; });
    Play();
    ASSERT_TRUE(StepUntil([&] { return player->IsDeathBulletHit(); }, 2));
    EXPECT_EQ(player->Killer(), bomber);
    // Extra frames after the hit give a repeated explosion the chance to raise the count above 1.
    Step(10);
    EXPECT_EQ(deaths, 1) << "one explosion, one death";
    EXPECT_EQ(game->State(), GameState::Failed);
    EXPECT_EQ(game->LatestFailRason(), FailReason::Death);
}

TEST_F(EnemyBehaviourTest, OnlyLiveEnemiesInActionDanceAndHideTheirPistols) {
    Enemy* dancer = AddEnemy("a", -1, 6);
    // Trigger-started, so it never enters action and must be passed over by the dance.
    Enemy* idle = AddEnemy("b", 1, 6, [](Enemy& e) { e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider; });
    Play();
    ASSERT_TRUE(StepUntil([&] { return StateOf(*dancer) == "Aim"; }, 1));
    Enemy::EveryoneDance();
    // The pistol is hidden by the call itself. It is checked again once the Dance state plays, so
    // entering that state must not bring it back.
    EXPECT_FALSE(dancer->Pistol->activeSelf());
    EXPECT_TRUE(dancer->IsDancing());
    EXPECT_FALSE(idle->IsDancing());
    EXPECT_TRUE(StepUntil([&] { return StateOf(*dancer) == "Dance"; }, 1));
    EXPECT_FALSE(dancer->Pistol->activeSelf());
}

TEST_F(EnemyBehaviourTest, ALookingEnemyTurnsTowardThePlayerAtItsSpeed) {
    Enemy* enemy = AddEnemy("a", 3, 6, [](Enemy& e) { e.BodyRotationSpeed = 90; });
    Play();
    ASSERT_TRUE(StepUntil([&] { return StateOf(*enemy) == "Aim"; }, 1));
    StepSeconds(2);
    // The enemy starts out facing -z, about 27 degrees away from this direction, which gives a dot
    // product of 0.894. Passing 0.999 takes a turn to within about 2.6 degrees.
    const Engine::Vector3 toPlayer = Engine::Vec::Normalized(Engine::Vector3(-3, 0, -6));
    EXPECT_GT(glm::dot(enemy->transform().forward(), toPlayer), 0.999f);
}

}  // namespace

// Adds overlay groups as children of the enemy, so they move with it. They start inactive, which
// means that a group found active later was shown by the enemy.
class EnemyOverlaysTest : public GameplayTests::EnemyBehaviourFixture {
protected:
    /// A world-space canvas group above the enemy.
    Engine::CanvasGroup* AddGroup(Enemy& enemy, const char* name) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->SetParent(&enemy.gameObject(), false);
        object->transform().SetLocalPosition({0, 2.2f, 0});
        object->AddComponent<Engine::Canvas>()->RenderMode = Engine::CanvasRenderMode::WorldSpace;
        object->SetActive(false);
        return object->AddComponent<Engine::CanvasGroup>();
    }
};

TEST_F(EnemyOverlaysTest, TheDangerIndicatorPopsInForTheLastStretchOfTheAimFacingTheCamera) {
    Engine::CanvasGroup* group = nullptr;
    Enemy* enemy = AddEnemy("a", 2, 6, [&](Enemy& e) {
        e.KillAimDuration = 3;
        e.DangerShowRemainingTime = 1.7f;
        e.DangerIndicatorShowSmooth = 0.1f;
        group = AddGroup(e, "Danger");
        e.DangerIndicatorCG = group;
        group->Alpha = 0;
    });
    player->CanDeath = false;
    Play();
    slowmotion->In(1, "a", false);
    ASSERT_TRUE(StepUntil([&] { return enemy->IsPlayerAtGunPoint(); }, 1));
    // With an aim of 3 and a threshold of 1.7, the indicator has to stay hidden for about the
    // first 1.3 seconds. The loop ends on the first frame below the threshold, and the step after
    // it lets the enemy react.
    while (enemy->TimeBeforeCanKillPlayer() >= enemy->DangerShowRemainingTime) {
        ASSERT_FALSE(group->gameObject().activeSelf());
        Step();
    }
    Step();
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_LT(group->transform().localScale().x, 1) << "it pops in from nothing";
    // Five times the smoothing time of 0.1, enough for scale and alpha to settle close to their
    // final values.
    StepSeconds(0.5f);
    EXPECT_NEAR(group->transform().localScale().x, 1, 0.001f);
    EXPECT_GT(group->Alpha, 0.9f);
    const Engine::Vector3 toCamera = Engine::Vec::Normalized(player->VirtualCamera->transform().position() -
                                                             group->transform().position());
    EXPECT_GT(glm::dot(group->transform().forward(), toCamera), 0.999f);
    slowmotion->Out(true);
    Step();
    EXPECT_FALSE(group->gameObject().activeSelf()) << "no aim outside slow motion";
}

class EnemyDangerOverBarTest : public EnemyOverlaysTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EnemyDangerOverBarTest, TheIndicatorPopsInAboveAShownHealthBar) {
    const bool withBar = GetParam();
    Engine::CanvasGroup* group = nullptr;
    Enemy* enemy = AddEnemy("a", 2, 6, [&](Enemy& e) {
        e.KillAimDuration = 2;
        e.DangerIndicatorHealthbarOffset = 0.3f;
        group = AddGroup(e, "Danger");
        e.DangerIndicatorCG = group;
        // Without a bar the offset must not be applied, so this case expects the resting height
        // unchanged.
        if (!withBar) return;
        Engine::CanvasGroup* barGroup = AddGroup(e, "Healthbar");
        auto* bar = barGroup->gameObject().AddComponent<Classes::Impl::UI::UIHealthBar>();
        bar->CG = barGroup;
        e.Healthbar = bar;
        e.HealthData.Tier = HealthTier::High;
    });
    // Read while the group is still inactive, before the enemy has had a chance to move it.
    const float restingHeight = group->transform().position().y;
    player->CanDeath = false;
    Play();
    slowmotion->In(1, "a", false);
    ASSERT_TRUE(StepUntil([&] { return group->gameObject().activeSelf(); }, 3));
    if (withBar) {
        ASSERT_TRUE(enemy->Healthbar->gameObject().activeSelf());
    }
    EXPECT_NEAR(group->transform().position().y, restingHeight + (withBar ? 0.3f : 0.0f), 1e-4f);
    // Shown again (a new aim): the same height, not another step up.
    slowmotion->Out(true);
    Step();
    ASSERT_FALSE(group->gameObject().activeSelf());
    slowmotion->In(1, "a", false);
    // Leaving Aim for the shooting state and coming back starts a fresh aim, so the indicator is
    // shown a second time. An offset added to the current height would put it 0.6 above rest with
    // a bar, not 0.3.
    enemy->GetAnimator()->SetTrigger("Shoot");
    ASSERT_TRUE(StepUntil([&] { return group->gameObject().activeSelf(); }, 6));
    EXPECT_NEAR(group->transform().position().y, restingHeight + (withBar ? 0.3f : 0.0f), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Bars, EnemyDangerOverBarTest, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "WithBar" : "WithoutBar"; });

TEST_F(EnemyOverlaysTest, TheTapHelperShowsOnPhaseEnemiesAfterItsDelay) {
    Engine::CanvasGroup* helper = nullptr;
    Engine::CanvasGroup* other = nullptr;
    AddEnemy("a", -1, 6, [&](Enemy& e) {
        e.ShouldShowTapHelper = true;
        e.TapHelperShowDelay = 0.5f;
        helper = AddGroup(e, "Helper");
        e.TapHelperCanvas = helper;
    });
    AddEnemy("b", 1, 6, [&](Enemy& e) {
        e.ShouldShowTapHelper = true;
        // This enemy differs in its guid, which the In call below does not name, so its helper
        // must stay hidden.
        other = AddGroup(e, "Helper");
        e.TapHelperCanvas = other;
    });
    Play();
    slowmotion->In(1, "a", false);
    StepSeconds(0.4f);
    EXPECT_FALSE(helper->gameObject().activeSelf());
    // 0.4 + 0.3 = 0.7 seconds have now passed since slow motion began, beyond the delay of 0.5;
    // the check before this one fell short of it.
    StepSeconds(0.3f);
    EXPECT_TRUE(helper->gameObject().activeSelf());
    EXPECT_FALSE(other->gameObject().activeSelf()) << "not an enemy of this phase";
    slowmotion->Out(true);
    Step();
    EXPECT_FALSE(helper->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(helper->Alpha, 0);
}

TEST_F(EnemyOverlaysTest, TheOutlineMarksHostagesEnemiesAwaitingExecutionAndThePhaseEnemiesOnly) {
    auto withOutline = [](Enemy& e) { e.gameObject().AddComponent<Engine::Outline>()->OutlineWidth = 5; };
    Enemy* target = AddEnemy("a", -2, 6, withOutline);
    Enemy* bystander = AddEnemy("b", 0, 6, withOutline);
    Enemy* hostage = AddEnemy("c", 2, 6, [&](Enemy& e) {
        withOutline(e);
        e.IsHostage = true;
    });
    Enemy* executed = AddEnemy("d", 3, 6, withOutline);
    auto outlined = [](const Enemy& e) { return e.gameObject().GetComponent<Engine::Outline>()->IsEnabled(); };
    // The fixture gives these enemies an aim of 1 second and the test spends 3 in slow motion, so
    // a player who can die might be killed before the outlines are checked.
    player->CanDeath = false;
    Play();
    executed->PrepareForExecution(nullptr);
    Step();
    EXPECT_FALSE(outlined(*target));
    EXPECT_TRUE(outlined(*hostage));
    EXPECT_TRUE(outlined(*executed)) << "outside slow motion too, while it waits";
    slowmotion->In(1, "a", false);
    // Long enough for the target's outline to reach its authored width of 5, within the tolerance
    // of 0.01.
    StepSeconds(3);
    EXPECT_TRUE(outlined(*target));
    EXPECT_NEAR(target->gameObject().GetComponent<Engine::Outline>()->OutlineWidth, 5, 0.01f);
    EXPECT_FALSE(outlined(*bystander));
    target->Die();
    executed->Die();
    Step();
    EXPECT_FALSE(outlined(*target));
    EXPECT_FALSE(outlined(*executed));
    // Death brings the width down to 0 in the same step that disables the outline.
    EXPECT_FLOAT_EQ(target->gameObject().GetComponent<Engine::Outline>()->OutlineWidth, 0);
}

TEST_F(EnemyBehaviourTest, AnInstanceSetupCopiesItsValuesOntoTheEnemyWhenCreated) {
    Enemy* enemy = AddEnemy("a", 0, 6, [](Enemy& e) {
        // Added while the enemy is still inactive, so its values are filled in before anything
        // wakes. They replace the "Standing" idle state and the aim of 1 that AddEnemy set just
        // before.
        auto* setup = e.gameObject().AddComponent<EnemyInstanceSetup>();
        setup->State = "Crouch";
        setup->IsMirrored = true;
        setup->ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
        setup->ActionTriggerDelay = 0.5f;
        setup->AimDuration = 1.5f;
        setup->AnimationSpeed = 0.8f;
        setup->StartInvisible = true;
    });
    EXPECT_EQ(enemy->IdleState, "Crouch");
    EXPECT_TRUE(enemy->Mirrorred);
    EXPECT_EQ(enemy->ActionTrigger, Enemy::EnemyActionTrigger::TriggeredCollider);
    EXPECT_FLOAT_EQ(enemy->ActionDelay, 0.5f);
    EXPECT_FLOAT_EQ(enemy->KillAimDuration, 1.5f);
    // The test sets neither this distance nor the speed factor below, so these two lines check
    // what remains after a setup that leaves them untouched.
    EXPECT_FLOAT_EQ(enemy->CustomTargetMoveDistance, -1);
    EXPECT_FLOAT_EQ(enemy->ExplosiveSpeedMlp, 2);
    EXPECT_FALSE(enemy->IsVisible()) << "set up invisible";
    Step(2);
    EXPECT_EQ(StateOf(*enemy), "Crouch");
    EXPECT_FLOAT_EQ(enemy->GetAnimator()->Speed, 0.8f);
    EXPECT_TRUE(enemy->GetAnimator()->GetBool("IsMirrored"));
}

TEST_F(EnemyBehaviourTest, TheHitEventOfAnEnemysKickOpensTheDoorInReach) {
    Enemy* enemy = AddEnemy("kicker", 0, 6, [](Enemy& e) {
        e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
        e.KickRadius = 1.5f;
    });
    Engine::GameObject* doorObject = scene->CreateGameObject("Door");
    doorObject->SetParent(&Maps::Map::Loaded()->gameObject(), false);
    // The door stands 0.8 in front of the enemy, which faces -z, and so lies within the kick
    // radius of 1.5.
    doorObject->transform().SetPosition({0, 0, 5.2f});
    Engine::GameObject* leaf = scene->CreateGameObject("Leaf");
    leaf->SetParent(doorObject, false);
    leaf->transform().SetLocalPosition({0, 1, 0});
    leaf->AddComponent<Engine::BoxCollider>()->SetSize({1, 2, 0.1f});
    auto* door = doorObject->AddComponent<Door>();
    door->OnMapLoaded(Maps::MapLoadMode::Instantiated);
    Step();
    // The trigger only starts the animation. The door opens when the kick's hit event is reached,
    // so the test polls for it.
    enemy->GetAnimator()->SetTrigger("Kick");
    EXPECT_TRUE(StepUntil([&] { return door->IsKicked(); }, 2));
    EXPECT_FALSE(enemy->IsDead());
}

TEST_F(EnemyBehaviourTest, AnEnemysKickWithNoDoorInReachDoesNotKillItself) {
    Enemy* kicker = AddEnemy("kicker", 0, 6, [](Enemy& e) {
        e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
        e.KickRadius = 2;
    });
    // Only 0.6 to the side, well inside the radius of 2. Its death proves that the kick landed, so
    // the kicker's survival, at the centre of that same radius, is not just a kick that never
    // happened.
    Enemy* neighbour = AddEnemy("neighbour", 0.6f, 6, [](Enemy& e) {
        e.ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
    });
    Step();
    kicker->GetAnimator()->SetTrigger("Kick");
    ASSERT_TRUE(StepUntil([&] { return neighbour->IsDead(); }, 2)) << "the kick reaches the enemy beside it";
    EXPECT_FALSE(kicker->IsDead());
}
