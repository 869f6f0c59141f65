// Hostages: the shots that never harm them, hiding below the first level with hostages, the
// captor, being saved, and the overhead camera after a hostage dies; and a level in which
// shooting a hostage fails the run.
#include <gtest/gtest.h>

#include "core/CrossSession.h"
#include "engine/Clock.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Door.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/HostageCameraMotion.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/maps/Map.h"
#include "gameplay/maps/MapSessionObject.h"
#include "services/Robo.h"

using namespace Classes::Impl::Gameplay;

namespace {

// Gives the damage fixture a floor for falling bodies and keeps a record of every hostage camera
// that starts.
class EnemyHostageTest : public GameplayTests::EnemyDamageFixture {
protected:
    void SetUp() override {
        EnemyDamageFixture::SetUp();
        Engine::GameObject* floor = scene->CreateGameObject("Floor");
        floor->SetLayer(GameLayers::Buildings);
        // The box is 0.1 m thick, so a centre at -0.05 puts its top at y = 0, the height the
        // enemies stand on. It is centred on z = 6, where the tests place them.
        floor->transform().SetPosition({0, -0.05f, 6});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({30, 0.1f, 30});
        // The handler stores the hostage and not just a count, so a test can check both whether a
        // camera started and for whom.
        Events::HostageCameraStarted.Add(this, [this](Enemy* e) { started.push_back(e); });
    }

    /// A hostage with its overhead camera (inactive until used) and a head mesh named "HEAD".
    Enemy* MakeHostage(float x, float z) {
        Enemy* hostage = MakeEnemy("Hostage", x, z, true);
        Engine::GameObject* head = scene->CreateGameObject("HEAD");
        head->SetParent(Part(hostage, HeadPath), false);
        // A sphere scaled to 0.3 has a radius of 0.15 m. StandingHeadTop adds that radius to the
        // head's height of 1.72 m, so the two must change together.
        head->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
        head->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Sphere;
        Engine::GameObject* cameraObject = scene->CreateGameObject("HostageCamera");
        cameraObject->SetParent(&hostage->gameObject(), false);
        hostage->HostageCamera = cameraObject->AddComponent<Engine::VirtualCamera>();
        cameraObject->SetActive(false);
        // The tests depend on these values: they step 0.55 s to get past the 0.5 s delay, expect
        // the camera 2 m above the highest renderer, and expect it to rise 0.5 m from there.
        hostage->HostageCameraStartDelay = 0.5f;
        hostage->HostageCameraStartYOffset = 2;
        hostage->HostageCameraMoveSpeed = 1;
        hostage->HostageCameraMoveDist = 0.5f;
        hostage->HostageCaemraDutchSpeed = 100;
        return hostage;
    }
    // Kills through a door hit, which involves neither weapon nor raycast. The hit is reported on
    // the enemy's explosion body at the enemy's own position.
    void DoorKill(Enemy* enemy) {
        Door* door = scene->CreateGameObject("Door")->AddComponent<Door>();
        enemy->OnDoorHit(*door, enemy->ExplosionHitRigidbody.Get(), enemy->transform().position(), Engine::Vec3::Back);
    }

    /// The top of the head mesh of a standing hostage.
    static constexpr float StandingHeadTop = 1.72f + 0.15f;
    // Hostages in the order their cameras started; empty as long as none has.
    std::vector<Enemy*> started;
};

TEST_F(EnemyHostageTest, TheWiderSecondCastNeverHarmsAHostage) {
    Enemy* hostage = MakeEnemy("Hostage", 0, 6, true);
    // The last argument is the number of the cast. A chest and a head hit are sent together to
    // show that both body parts are spared.
    Shoot({ChestHit(hostage, 5.8f), HeadHit(hostage, 5.9f)}, 1);
    EXPECT_FALSE(hostage->IsDead());
    EXPECT_FLOAT_EQ(hostage->CurrentHealth(), 100);
    EXPECT_EQ(capture.Sink().Count("hostage ignore fire raycastNumber > 0"), 2);  // one a hit
    // The same chest hit from cast 0 kills, so it was the cast number alone that spared the
    // hostage before.
    Shoot({ChestHit(hostage, 5.8f)}, 0);
    EXPECT_TRUE(hostage->IsDead());
}

TEST_F(EnemyHostageTest, WhileTheTestLabDriverPlaysHostagesTakeNoDamage) {
    Enemy* hostage = MakeEnemy("Hostage", 0, 6, true);
    Enemy* enemy = MakeEnemy("Gunman", 2, 6);
    auto* robo = scene->CreateGameObject("Robo")->AddComponent<Classes::Impl::SDK::Robo>();
    robo->Enabled = true;
    // A damage of 30 leaves a hit target alive, so the health itself shows whether the shot
    // counted: 100 - 30 = 70.
    weapon->FireDamage = 30;
    Shoot({ChestHit(hostage, 5.8f)});
    // The gunman is shot under the same conditions and does lose health, so the exemption covers
    // hostages and does not switch damage off altogether.
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_FLOAT_EQ(hostage->CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 70);
    robo->Enabled = false;
    Shoot({ChestHit(hostage, 5.8f)});
    EXPECT_FLOAT_EQ(hostage->CurrentHealth(), 70);
}

TEST_F(EnemyHostageTest, AHostageBelowTheFirstLevelWithHostagesIsInactive) {
    struct Case {
        int level;
        bool hostage;
        bool active;
    };
    // Levels 3 and 4 lie on either side of the limit for hostages. The last case shows that an
    // ordinary enemy stays active even at level 0.
    const Case cases[] = {{3, true, false}, {4, true, true}, {0, false, true}};
    float x = -3;
    for (const Case c : cases) {
        SCOPED_TRACE(c.level);
        // The level has to be set before the enemy is made, because the active state is checked
        // right afterwards with no frame in between.
        Classes::Core::CrossSession::LevelNumber().SetValue(c.level);
        Enemy* enemy = MakeEnemy("Someone", x += 3, 6, c.hostage);
        EXPECT_EQ(enemy->gameObject().activeSelf(), c.active);
    }
}

TEST_F(EnemyHostageTest, TheCaptorIsTheNearestArmedEnemyInSightOfTheHostagesHead) {
    // Distances from the hostage at x = 0 are 1.5 for Far, 1 for Near and 0.5 for OtherHostage.
    // The closest one is itself a hostage and is passed over, so Near wins. The hostage is made
    // last, when all candidates exist.
    Enemy* far = MakeEnemy("Far", 1.5f, 6);
    Enemy* near = MakeEnemy("Near", -1, 6);
    MakeEnemy("OtherHostage", 0.5f, 6, true);
    Enemy* hostage = MakeEnemy("Hostage", 0, 6, true);
    EXPECT_EQ(hostage->HostageConnectedEnemy(), near);
    EXPECT_TRUE(hostage->IsHostageConnectedEnemyVisibleOrNull());
    near->SetInvisible();
    // False although Far is still visible: the question is about the captor already found, and no
    // other enemy takes its place.
    EXPECT_FALSE(hostage->IsHostageConnectedEnemyVisibleOrNull());

    Engine::GameObject* wall = scene->CreateGameObject("Wall");
    wall->SetLayer(GameLayers::Buildings);
    // The wall is 0.1 m thick and stands halfway between the hostage at x = 10 and Walled at x =
    // 11. It reaches from y = -0.5 to 2.5, well above the head, so it blocks the line of sight.
    wall->transform().SetPosition({10.5f, 1, 6});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({0.1f, 3, 3});
    MakeEnemy("Walled", 11, 6);
    Enemy* alone = MakeEnemy("Hostage", 10, 6, true);
    // Null also means that Far, 8.5 m away on the open side, is not taken as captor.
    EXPECT_EQ(alone->HostageConnectedEnemy(), nullptr);
    // Having no captor counts as true here, so callers cannot read the result as proof that one
    // exists.
    EXPECT_TRUE(alone->IsHostageConnectedEnemyVisibleOrNull());
    (void)far;
}

TEST_F(EnemyHostageTest, ALiveActingHostageIsSavedWhenSlowMotionIsAboutToEnd) {
    Enemy* acting = MakeEnemy("Acting", 0, 6, true);
    Enemy* waiting = MakeEnemy("Waiting", 2, 6, true);
    Enemy* dead = MakeEnemy("Dead", 4, 6, true);
    // With this set, a hostage's death does not fail the run, as a test further down shows for a
    // shot.
    Enemy::PlayerCanKillHostage().SetValue(true);
    acting->StartAction();
    dead->StartAction();
    dead->Die();
    // The event is raised directly, without any slow motion running. Waiting lacks the started
    // action and Dead lacks life, so each of them misses exactly one condition for being saved.
    Events::OnSlowMotionWillOut();
    EXPECT_TRUE(acting->IsHostageSaved());
    EXPECT_FALSE(waiting->IsHostageSaved());
    EXPECT_FALSE(dead->IsHostageSaved());
}

TEST_F(EnemyHostageTest, AHostageKilledByADoorStartsItsCameraAboveItAfterTheDelay) {
    Enemy* hostage = MakeHostage(0, 6);
    Engine::VirtualCamera* camera = hostage->HostageCamera.Get();
    DoorKill(hostage);
    ASSERT_TRUE(hostage->IsDead());
    EXPECT_EQ(Enemy::LatestKilledHostange(), hostage);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(hostage->IsHostageCameraEnabled());
    // Just past the start delay of 0.5 s; the checks above ran before it and saw no camera yet.
    StepSeconds(0.55f);
    ASSERT_EQ(started, std::vector<Enemy*>{hostage});
    EXPECT_TRUE(hostage->IsHostageCameraEnabled());
    // The camera has left the hostage's hierarchy, so the falling body cannot drag it along.
    EXPECT_EQ(camera->gameObject().Parent(), nullptr);
    EXPECT_NE(camera->GetComponent<Maps::MapSessionObject>(), nullptr);
    EXPECT_FALSE(camera->PreviousStateIsValid);
    EXPECT_NEAR(Engine::Vec::Angle(camera->transform().forward(), Engine::Vec3::Down), 0, 0.01f);
    // Above the falling body's renderers as they were when it was placed.
    auto* head = Part(hostage, std::string(HeadPath) + "/HEAD")->GetComponent<Engine::MeshRenderer>();
    // The start height is fixed once, while the body goes on falling. The head's present top plus
    // 2 m is therefore a lower bound, and the standing top plus 2 m, 3.87 m, an upper one.
    EXPECT_GE(hostage->HostageCameraStartY(), head->WorldBounds().Max().y + 2);
    EXPECT_LT(hostage->HostageCameraStartY(), StandingHeadTop + 2);
    EXPECT_EQ(game->State(), GameState::Failed);
    EXPECT_EQ(game->LatestFailRason(), FailReason::HostageKilled);

    hostage->DisableHostageCamera();
    EXPECT_FALSE(hostage->IsHostageCameraEnabled());
    EXPECT_FALSE(camera->gameObject().activeSelf());
}

TEST_F(EnemyHostageTest, TheCameraLooksDownFromAboveTheHighestRendererOverTheFollowedHead) {
    Enemy* hostage = MakeHostage(2, 6);
    Engine::GameObject* hat = scene->CreateGameObject("Hat");  // inactive renderers count too
    hat->SetParent(Part(hostage, HeadPath), false);
    hat->transform().SetLocalPosition({0.3f, 0.4f, 0});
    hat->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
    hat->SetActive(false);
    hostage->HostageCameraStartDelay = 0;  // placed before the body moves
    // With a delay of 0 the camera starts within this call, so the checks need no frame step.
    hostage->DieFromExecution();
    ASSERT_EQ(started, std::vector<Enemy*>{hostage});
    const Engine::Vector3 position = hostage->HostageCamera->transform().position();
    // The hat's centre is 0.4 m above the head's 1.72 m and its unit cube reaches 0.5 m higher, so
    // its top is at 2.62 m and the camera goes to 4.62 m. The hat's sideways offset of 0.3 m must
    // not show in x.
    EXPECT_NEAR(position.y, 1.72f + 0.4f + 0.5f + 2, 1e-3f);
    EXPECT_NEAR(position.x, 2, 1e-3f);  // the head's centre, not the hat's
    EXPECT_NEAR(position.z, 6, 1e-3f);
    EXPECT_NEAR(hostage->HostageCameraStartY(), position.y, 1e-5f);
}

TEST_F(EnemyHostageTest, TheHostageCameraRisesItsDistanceRollsAndFollowsTheHead) {
    Enemy* hostage = MakeHostage(0, 6);
    Engine::VirtualCamera* camera = hostage->HostageCamera.Get();
    DoorKill(hostage);
    StepSeconds(0.55f);
    ASSERT_EQ(started.size(), 1u);
    const float startY = hostage->HostageCameraStartY();
    float lowestDutch = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        // The roll stays in the half-open range from -180 up to but not including 180.
        EXPECT_LT(camera->Dutch, 180);
        EXPECT_GE(camera->Dutch, -180);
        lowestDutch = std::min(lowestDutch, camera->Dutch);
    }
    // The roll counts upwards and the minimum began at 0, so a value this low can only come from
    // jumping over the upper end.
    EXPECT_LT(lowestDutch, -170);  // it wrapped
    const float risen = camera->transform().position().y - startY;
    // The rise stops in the first frame that reaches the distance, so it may overshoot a little.
    // At 1 m/s the 0.02 m of slack equals 0.02 s of movement.
    EXPECT_GE(risen, 0.5f);
    EXPECT_LT(risen, 0.52f);
    // The follow point is taken from the head as it lies now, after the fall. Only x and z are
    // compared, because the height follows the rise and not the head.
    const Engine::Vector3 head = HostageCameraMotion::FollowPoint(*Part(hostage, std::string(HeadPath) + "/HEAD"));
    EXPECT_NEAR(camera->transform().position().x, head.x, 0.05f);
    EXPECT_NEAR(camera->transform().position().z, head.z, 0.05f);
}

TEST_F(EnemyHostageTest, UnderALowCeilingTheCameraStaysInTheRoomAboveTheHead) {
    // The ceiling's underside at 2.6 m: the camera wants to be 2 m above the head (3.87 m) and
    // to rise half a metre more.
    constexpr float Underside = 2.6f;
    Engine::GameObject* ceiling = scene->CreateGameObject("Ceiling");
    ceiling->SetLayer(GameLayers::Buildings);
    // Half the box's thickness is added, so that its lower face and not its centre lies at
    // Underside.
    ceiling->transform().SetPosition({0, Underside + 0.05f, 6});
    ceiling->AddComponent<Engine::BoxCollider>()->SetSize({30, 0.1f, 30});
    Enemy* hostage = MakeHostage(0, 6);
    Engine::VirtualCamera* camera = hostage->HostageCamera.Get();
    DoorKill(hostage);
    StepSeconds(0.55f);
    ASSERT_EQ(started.size(), 1u);
    const Engine::GameObject* head = Part(hostage, std::string(HeadPath) + "/HEAD");
    // Checking before stepping includes the camera's first placement as well as every later frame
    // of the rise.
    for (int frame = 0; frame < 120; ++frame) {
        const Engine::Vector3 position = camera->transform().position();
        ASSERT_LE(position.y, Underside - HostageCameraMotion::GeometryMargin + 0.01f) << "frame " << frame;
        // Keeping below the ceiling must not push the camera down to or beneath the head it looks
        // at.
        ASSERT_GT(position.y, head->transform().position().y) << "frame " << frame;
        Step();
    }
    const Engine::Vector3 followed = HostageCameraMotion::FollowPoint(*Part(hostage, std::string(HeadPath) + "/HEAD"));
    EXPECT_NEAR(camera->transform().position().x, followed.x, 0.05f);
    EXPECT_NEAR(camera->transform().position().z, followed.z, 0.05f);
}

TEST(HostageCameraMotion, TheRollWrapsFrom180ToMinus180) {
    struct Case {
        float dutch, delta, next;
    };
    // Reaching 180 already wraps: 179 + 1 gives -180. The excess is dropped and not carried over:
    // 175 + 20 gives -180, not -165.
    const Case cases[] = {{170, 5, 175}, {179, 0.5f, 179.5f}, {179, 1, -180}, {175, 20, -180}, {-180, 10, -170}};
    for (const Case c : cases) EXPECT_FLOAT_EQ(HostageCameraMotion::NextDutch(c.dutch, c.delta), c.next);
}

TEST_F(EnemyHostageTest, WhenThePlayerMayKillHostagesNoCameraStarts) {
    Enemy* hostage = MakeHostage(0, 6);
    // The latest killed hostage is static and could still hold one from before, so it is cleared
    // to make the null check below meaningful.
    Enemy::SetLatestKilledHostange(nullptr);
    Enemy::PlayerCanKillHostage().SetValue(true);
    Shoot({ChestHit(hostage, 5.8f)});
    ASSERT_TRUE(hostage->IsDead());
    // Twice the start delay, so a camera that was merely waiting would have started by now.
    StepSeconds(1);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Enemy::LatestKilledHostange(), nullptr);
    EXPECT_FALSE(hostage->IsHostageCameraEnabled());
    EXPECT_EQ(game->State(), GameState::Playing);
}

/// A loaded level with a gunman and a hostage (and its camera) in the map.
class HostageLevelTest : public EnemyHostageTest {
protected:
    // The map is written in the constructor because the test framework runs it before SetUp, so
    // the resource exists by the time the fixture is set up. The hostage refers to its camera by a
    // path that begins with the root's id, "map", so renaming the id or a child on that path
    // breaks the reference.
    HostageLevelTest() {
        WriteResource("BuildMaps/map01", R"({"object": {"components": [{"type": "Map"}], "children": [
            {"name": "Player", "components": [{"type": "Player"}, {"type": "PlayerPlaybackController"}]},
            {"name": "Gunman", "position": [1, 0, 6], "layer": 11, "components": [
                {"type": "Enemy", "fields": {"guid": "gunman"}}, {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0]}}]},
            {"name": "Hostage", "position": [-1, 0, 6], "layer": 11, "components": [
                {"type": "Enemy", "fields": {"guid": "hostage", "IsHostage": true, "HostageCamera":
                    {"ref": "map/Hostage/Camera", "type": "VirtualCamera"}, "HostageCameraStartDelay": 0.4}},
                {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0]}}],
             "children": [{"name": "Camera", "active": false, "components": [{"type": "VirtualCamera"}]}]}],
            "id": "map"}})");
    }
};

TEST_F(HostageLevelTest, ShootingAHostagePausesTheRunMakesTheOthersDanceAndFailsOnceItsCameraStarted) {
    Maps::Map* map = Maps::Map::Loaded();
    ASSERT_NE(map, nullptr);
    Enemy* gunman = map->gameObject().FindChild("Gunman")->GetComponent<Enemy>();
    Enemy* hostage = map->gameObject().FindChild("Hostage")->GetComponent<Enemy>();
    ASSERT_TRUE(hostage->gameObject().activeInHierarchy());
    ASSERT_TRUE(hostage->HostageCamera);
    ASSERT_EQ(game->State(), GameState::Playing);
    // The gunman is put into action first, so that the dance is seen on an enemy that was already
    // acting.
    gunman->StartAction();
    Shoot({HitOn(hostage->GetComponent<Engine::Collider>(), 6)});
    ASSERT_TRUE(hostage->IsDead());
    // The pause and the dance come at once, within the shot and before any frame has run. The
    // failure does not: the state is still Playing.
    EXPECT_TRUE(Player::Instance()->PlaybackController()->IsPaused());
    EXPECT_TRUE(gunman->IsDancing());
    EXPECT_FALSE(hostage->IsDancing());
    EXPECT_EQ(game->State(), GameState::Playing);
    // The delay in this map is 0.4 s. After 0.3 s the run is still going; another 0.2 s makes 0.5
    // s, by which time the camera has started and the run has failed.
    StepSeconds(0.3f);
    EXPECT_EQ(game->State(), GameState::Playing);
    StepSeconds(0.2f);
    EXPECT_EQ(started, std::vector<Enemy*>{hostage});
    EXPECT_EQ(game->State(), GameState::Failed);
    EXPECT_EQ(game->LatestFailRason(), FailReason::HostageKilled);
}

}  // namespace
