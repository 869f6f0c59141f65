// The scripted usables of the levels: a flung prop, a rocket and its rider, a vehicle on its
// spline, the staged gates, the growing pot and the closing scene, each loaded with a map.
#include <gtest/gtest.h>

#include "engine/FeedbackPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/DecorPot.h"
#include "gameplay/Enemy.h"
#include "gameplay/Final.h"
#include "gameplay/HeavenHell.h"
#include "gameplay/PhysicalizeUsable.h"
#include "gameplay/Rocket.h"
#include "gameplay/SplineFollower.h"
#include "gameplay/UsableFixture.h"
#include "gameplay/Vehicle.h"
#include "gameplay/Weapon.h"
#include "presentation/Env.h"
#include "ui/UIBlinker.h"

namespace GameplayTests {
namespace {

using Gameplay::DecorPot;
using Gameplay::Enemy;
using Gameplay::Final;
using Gameplay::HeavenHell;
using Gameplay::PhysicalizeUsable;
using Gameplay::Rocket;
using Gameplay::SplineFollower;
using Gameplay::Usable;
using Gameplay::Vehicle;

// Builds usables in an inactive map template, loads that map beside a player and drives each
// usable through its uses. Fields are set on the objects from Add before Load; afterwards a test
// finds its usable again by name with Loaded and works on that one. Use starts a behaviour, and
// Step or StepSeconds lets physics, tweens and delays run before results are read. Tests that
// check users call Watch before the first Use, because its listener fills that list.
class ScriptedUsableTest : public UsableFixture {
protected:
    // Unlike Add, gives the object no guid and no entry in the map's id list, so it suits plain
    // parts that a usable reaches through its own fields.
    Engine::GameObject* Child(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject* go = scene->CreateGameObject(name);
        go->SetParent(parent, false);
        return go;
    }
    int Errors(std::string_view containing) { return capture.Sink().Count(Engine::LogLevel::Error, containing); }
};

// The crate starts kinematic, so the first ten steps must leave it in place. Use has to free the
// body before the push can move it; ten steps later it must have moved along x and dropped below y
// = 5.
TEST_F(ScriptedUsableTest, APhysicalizedPropIsFreedAndPushedAlongItsAnchorThenRaisesItsUse) {
    auto* prop = Add<PhysicalizeUsable>("Crate");
    prop->gameObject().AddComponent<Engine::BoxCollider>();
    prop->gameObject().AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    prop->gameObject().transform().SetPosition({0, 5, 10});
    Engine::GameObject* anchor = Child("Anchor", &prop->gameObject());
    anchor->transform().SetLocalRotation(Engine::Rotation::Euler(0, 90, 0));  // pushes along +x
    prop->ForceAnchor = &anchor->transform();
    prop->Force = 6;
    // A velocity change ignores mass, so the crate leaves at 6 units per second and passes the 0.5
    // checked below after about 0.083 s.
    prop->ForceMode = Engine::ForceMode::VelocityChange;
    Load();
    auto* crate = Loaded<PhysicalizeUsable>("Crate");
    Watch(crate);
    Step(10);
    EXPECT_NEAR(crate->transform().position().x, 0, 1e-4f) << "a kinematic prop waits for its use";

    crate->Use(&player->gameObject());
    Step(10);
    EXPECT_FALSE(crate->gameObject().GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_GT(crate->transform().position().x, 0.5f);
    EXPECT_LT(crate->transform().position().y, 5) << "freed, it falls";
    EXPECT_EQ(users, std::vector<Engine::GameObject*>{&player->gameObject()});
    EXPECT_EQ(Errors(""), 0);
}

// The error is due by the end of Load, when no use has happened yet. Use must then cope with
// having no body to push and still reach its listeners.
TEST_F(ScriptedUsableTest, APropWithoutItsBodySaysSoOnceAndItsUseStillRaisesOnUsed) {
    Add<PhysicalizeUsable>("Bare");
    Load();
    EXPECT_EQ(Errors("PhysicalizeUsable 'Bare'"), 1);
    auto* bare = Loaded<PhysicalizeUsable>("Bare");
    Watch(bare);
    bare->Use(&player->gameObject());
    EXPECT_EQ(users.size(), 1u);
    EXPECT_EQ(Errors(""), 1);
}

TEST_F(ScriptedUsableTest, ARocketFliesOnlyOnceLaunchedAtItsSpeedScaledByTheTimeScaleCurve) {
    auto* rocket = Add<Rocket>("Rocket");
    rocket->Speed = 3;
    // The curve maps time scale to a speed factor. At scale 1 the factor is 1, so one second of
    // flight gives 3 * 1 = 3 units; at 0.5, halfway between the keys, it is 4 + (1 - 4) * 0.5 =
    // 2.5.
    rocket->SpeedMlpByTimeScale.Keys = {{0, 4}, {1, 1}};  // faster in slow motion
    // The exhaust is switched through its renderer's enabled flag, the flame through its object's
    // active flag. Neither is turned off here, so finding both off before launch shows that the
    // rocket did it.
    rocket->RocketRenderer = Child("Exhaust", &rocket->gameObject())->AddComponent<Engine::MeshRenderer>();
    rocket->RocketFXRenderer = Child("Flame", &rocket->gameObject());
    Load();
    auto* loaded = Loaded<Rocket>("Rocket");
    Step(30);
    EXPECT_FALSE(loaded->IsLaunched());
    EXPECT_FLOAT_EQ(loaded->transform().position().y, 0);
    EXPECT_FALSE(loaded->RocketRenderer->IsEnabled());
    EXPECT_FALSE(loaded->RocketFXRenderer->activeSelf());

    Watch(loaded);
    loaded->Use(&player->gameObject());
    StepSeconds(1);
    EXPECT_TRUE(loaded->IsLaunched());
    EXPECT_NEAR(loaded->transform().position().y, 3, 0.1f);
    EXPECT_TRUE(loaded->RocketRenderer->IsEnabled());
    EXPECT_TRUE(loaded->RocketFXRenderer->activeSelf());
    EXPECT_EQ(users.size(), 1u);
    EXPECT_FLOAT_EQ(loaded->SpeedFactor(0.5f), 2.5f);
}

// The rider is parented to the rocket, so it rises without moving itself. Death has to move it to
// the map's root; if it stayed a child it would keep climbing at 2 units per second.
TEST_F(ScriptedUsableTest, ARocketCarriesTheEnemyOnItAndLeavesItsBodyBehindWhenItDies) {
    auto* rocket = Add<Rocket>("Rocket");
    rocket->Speed = 2;
    rocket->RocketFXRenderer = Child("Flame", &rocket->gameObject());
    Add<Enemy>("Rider", &rocket->gameObject())->ActionDelay = 0;
    Load();
    auto* loaded = Loaded<Rocket>("Rocket");
    auto* rider = Loaded<Enemy>("Rider");
    rider->StartAction();  // an enemy uses the usable it stands on
    StepSeconds(1);
    ASSERT_TRUE(loaded->IsLaunched());
    EXPECT_NEAR(rider->transform().position().y, 2, 0.1f) << "the rider goes up with the rocket";

    rider->Die();
    EXPECT_EQ(rider->gameObject().Parent(), &Gameplay::Maps::Map::Loaded()->gameObject());
    const float leftAt = rider->transform().position().y;
    StepSeconds(1);
    EXPECT_NEAR(rider->transform().position().y, leftAt, 1e-3f);
    EXPECT_NEAR(loaded->transform().position().y, 4, 0.15f) << "the rocket flies on";
}

// Covers the two ways a cart can travel its spline: the follower places the object itself, or it
// works in custom mode and passes poses to the vehicle, which moves the kinematic body towards
// them.
class VehicleTest : public ScriptedUsableTest {
protected:
    Vehicle* AddVehicle() {
        Engine::GameObject* go = scene->CreateGameObject("Cart");
        go->SetParent(templateRoot, false);
        auto* follower = go->AddComponent<SplineFollower>();
        // The straight legs measure 2, about 2.83 and 2 units. At speed 4 that takes roughly 1.7
        // s, so the three seconds stepped by the tests leave a margin even if the curve is
        // somewhat longer.
        follower->Points = {{0, 0, 0}, {0, 0, 2}, {2, 0, 4}, {4, 0, 4}};
        follower->Speed = 4;
        go->AddComponent<Engine::BoxCollider>();
        go->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        auto* vehicle = go->AddComponent<Vehicle>();
        vehicle->SetGuid("guid-Cart");
        return vehicle;
    }
};

TEST_F(VehicleTest, DuringPlaybackItsFollowerDrivesItToTheSplinesEndOnceUsed) {
    AddVehicle();
    Load();
    auto* cart = Loaded<Vehicle>("Cart");
    Step(20);
    EXPECT_FALSE(cart->IsMoving());
    EXPECT_FALSE(cart->Follower()->IsFollowing()) << "stopped when created";
    EXPECT_NEAR(glm::length(cart->transform().position()), 0, 1e-4f);

    Watch(cart);
    cart->Use(&player->gameObject());
    EXPECT_TRUE(cart->IsMoving());
    EXPECT_FALSE(cart->Follower()->IsCustomMode());
    StepSeconds(0.25f);
    // A quarter of a second at speed 4 covers 1 unit, still on the first leg, which runs along z.
    EXPECT_NEAR(cart->transform().position().z, 1, 0.15f);
    StepSeconds(3);
    EXPECT_NEAR(glm::length(cart->transform().position() - Engine::Vector3(4, 0, 4)), 0, 1e-3f);
    EXPECT_NEAR(cart->transform().forward().x, 1, 0.05f) << "turned along the last stretch";
    EXPECT_EQ(users.size(), 1u);
}

TEST_F(VehicleTest, WhileRecordingTheSplineHandsItsPosesToTheVehicleWhichMovesItsBody) {
    AddVehicle();
    Load();
    player->ControllerType = Gameplay::PlayerControllerType::Realtime;
    auto* cart = Loaded<Vehicle>("Cart");
    Engine::Vector3 goal;
    Engine::Quaternion turn;
    cart->UpdateMovement(goal, turn, 0.02f);
    EXPECT_NEAR(glm::length(goal - cart->transform().position()), 0, 1e-5f) << "standing: the goal is where it is";

    cart->Use(&player->gameObject());
    EXPECT_TRUE(cart->Follower()->IsCustomMode());
    // The pose is handed over by hand and read back with no step in between, so the follower
    // cannot replace it with one of its own first.
    cart->ApplySplineMotion({1, 0, 1}, Engine::Rotation::Euler(0, 45, 0));
    cart->UpdateMovement(goal, turn, 0.02f);
    EXPECT_NEAR(glm::length(goal - Engine::Vector3(1, 0, 1)), 0, 1e-5f);
    EXPECT_NEAR(Engine::Rotation::Angle(turn, Engine::Rotation::Euler(0, 45, 0)), 0, 0.01f);

    StepSeconds(3);
    EXPECT_NEAR(glm::length(cart->transform().position() - Engine::Vector3(4, 0, 4)), 0, 0.05f)
        << "the kinematic body reached the spline's end";
}

// Moving here means that the vehicle has been used, not that its position changes: with no
// follower there is nothing to drive it, yet Use must still set the state and raise its event.
TEST_F(VehicleTest, AVehicleWithoutAFollowerSaysSoAndItsUseStillRaisesOnUsed) {
    Add<Vehicle>("Stuck");
    Load();
    EXPECT_EQ(Errors("Vehicle 'Stuck'"), 1);
    auto* stuck = Loaded<Vehicle>("Stuck");
    Watch(stuck);
    stuck->Use(&player->gameObject());
    EXPECT_TRUE(stuck->IsMoving());
    EXPECT_EQ(users.size(), 1u);
}

class HeavenHellTest : public ScriptedUsableTest {
protected:
    // The sky settings and the blinker belong to the scene and not to the map template, so env can
    // be read directly, without a lookup through Loaded.
    HeavenHellTest() {
        env = scene->CreateGameObject("Env");
        env->AddComponent<Engine::RenderSettings>();
        env->AddComponent<Classes::Impl::Presentation::Env>();
        scene->CreateGameObject("Blinker")->AddComponent<Classes::Impl::UI::UIBlinker>();
    }
    HeavenHell* AddSequence() {
        auto* hh = Add<HeavenHell>("Heaven");
        Engine::GameObject* root = &hh->gameObject();
        hh->LeftGate = &Child("LeftGate", root)->transform();
        hh->RightGate = &Child("RightGate", root)->transform();
        hh->LeftGateClosedAngle = 80;
        hh->RightGateClosedAngle = -80;
        hh->GateCloseTween = {0.5f, Engine::Ease::Linear};
        hh->HeavenFloor = Child("Floor", root);
        hh->LandFX = Child("LandFX", root);
        hh->LandFX->SetActive(false);
        hh->FallSetSkybox = std::make_shared<Engine::Material>();
        Engine::GameObject* ui = Child("FinishUI", root);
        ui->SetActive(false);
        hh->FinishUI = ui->AddComponent<Engine::CanvasGroup>();
        hh->FinishText = Child("FinishText", ui)->AddComponent<Engine::Text>();
        hh->FinishText->Content = "THE END";
        hh->FinishTextTween = {0.5f, Engine::Ease::Linear};
        return hh;
    }
    Engine::GameObject* env = nullptr;
};

// Each of the first four uses advances one stage, and the waits let a started tween or delay
// finish. The fifth finds the sequence at Finish and must add only an entry in users.
TEST_F(HeavenHellTest, TheFirstFourUsesRunTheStagesInOrderAndLaterUsesOnlyRaiseOnUsed) {
    AddSequence();
    Load();
    auto* hh = Loaded<HeavenHell>("Heaven");
    Watch(hh);
    Engine::GameObject* user = &player->gameObject();

    hh->Use(user);
    EXPECT_EQ(hh->CurrentStage, HeavenHell::HHStage::CloseGate);
    EXPECT_TRUE(hh->HeavenFloor->activeSelf()) << "closing the gates leaves the floor";
    StepSeconds(0.6f);
    EXPECT_NEAR(hh->LeftGate->localEulerAngles().y, 80, 0.5f);
    // Local Euler angles are read back in the range 0 to 360, so the closed angle of -80 appears
    // as 280.
    EXPECT_NEAR(hh->RightGate->localEulerAngles().y, 280, 0.5f);

    hh->Use(user);
    EXPECT_EQ(hh->CurrentStage, HeavenHell::HHStage::Fall);
    EXPECT_FALSE(hh->HeavenFloor->activeSelf());
    Engine::RenderSettings* sky = env->GetComponent<Engine::RenderSettings>();
    EXPECT_NE(sky->SkyMaterial, hh->FallSetSkybox) << "the sky changes only after the fall has begun";
    StepSeconds(HeavenHell::SkyChangeDelay + 0.1f);
    EXPECT_EQ(sky->SkyMaterial, hh->FallSetSkybox);

    hh->Use(user);
    EXPECT_EQ(hh->CurrentStage, HeavenHell::HHStage::Land);
    EXPECT_TRUE(hh->LandFX->activeSelf());
    EXPECT_TRUE(Classes::Impl::UI::UIBlinker::Instance()->IsCurrentlyBlinking());

    hh->Use(user);
    EXPECT_EQ(hh->CurrentStage, HeavenHell::HHStage::Finish);
    EXPECT_TRUE(hh->FinishUI->gameObject().activeSelf());
    EXPECT_EQ(hh->FinishText->Content, "") << "the title is typed in again";
    // Halfway through the linear 0.5 s tween about half of the 7 characters should be there, so
    // the length must lie strictly between 0 and 7. Another 0.4 s brings the total to 0.65 s, past
    // the end.
    StepSeconds(0.25f);
    EXPECT_GT(hh->FinishText->Content.size(), 0u);
    EXPECT_LT(hh->FinishText->Content.size(), 7u);
    StepSeconds(0.4f);
    EXPECT_EQ(hh->FinishText->Content, "THE END");
    EXPECT_FLOAT_EQ(hh->FinishUI->Alpha, 1);

    // Switched off by hand so that a fifth use which ran the landing again would be seen turning
    // it back on.
    hh->LandFX->SetActive(false);
    hh->Use(user);
    EXPECT_EQ(hh->CurrentStage, HeavenHell::HHStage::Finish);
    EXPECT_FALSE(hh->LandFX->activeSelf());
    EXPECT_EQ(hh->FinishText->Content, "THE END");
    EXPECT_EQ(users.size(), 5u);
}

class DecorPotTest : public ScriptedUsableTest {
protected:
    // Passing false leaves FinishUsable unset. The finish is a usable of its own under the
    // template, not a child of the pot.
    DecorPot* AddPot(bool withFinish) {
        auto* pot = Add<DecorPot>("Pot");
        pot->gameObject().transform().SetPosition({3, 0, 6});
        Engine::GameObject* root = &pot->gameObject();
        pot->SmallPot = Child("Small", root);
        pot->BigPot = Child("Big", root);
        pot->BigPot->SetActive(false);
        pot->BlackUI = Child("Black", root);
        pot->BlackUI->SetActive(false);
        pot->BigPotMovement = {0.3f, Engine::Ease::Linear};
        if (withFinish) pot->FinishUsable = Add<Usable>("Finish");
        return pot;
    }
};

// The uses in turn swap the small pot for the big one, turn it, fly it to the camera and, the
// fourth time, only raise the number. The black screen must wait for the 0.3 s flight to end.
TEST_F(DecorPotTest, ThePotGrowsTurnsToThePlayerFliesIntoTheViewAndUsesItsFinishThenOnlyCounts) {
    AddPot(true);
    Load();
    auto* pot = Loaded<DecorPot>("Pot");
    Watch(pot->FinishUsable.Get());
    Engine::GameObject* user = &player->gameObject();
    const Engine::Transform& view = player->VirtualCamera->transform();

    pot->Use(user);
    EXPECT_FALSE(pot->SmallPot->activeSelf());
    EXPECT_TRUE(pot->BigPot->activeSelf());

    pot->Use(user);
    StepSeconds(DecorPot::TurnTime + 0.1f);
    Engine::Vector3 toView = view.position() - pot->BigPot->transform().position();
    // The height difference is dropped because the pot is expected to turn about the vertical
    // only. A dot product above 0.999 allows an error of about 2.6 degrees.
    toView.y = 0;
    EXPECT_GT(glm::dot(pot->BigPot->transform().forward(), glm::normalize(toView)), 0.999f);

    pot->Use(user);
    EXPECT_FALSE(pot->BlackUI->activeSelf());
    StepSeconds(0.4f);
    EXPECT_NEAR(glm::length(pot->BigPot->transform().position() - (view.position() + view.forward())), 0, 0.05f);
    EXPECT_TRUE(pot->BlackUI->activeSelf());
    EXPECT_EQ(users, std::vector<Engine::GameObject*>{user}) << "the finish is used with the same user";

    pot->Use(user);
    StepSeconds(0.4f);
    EXPECT_EQ(pot->UseNumber(), 4);
    EXPECT_EQ(users.size(), 1u);
}

TEST_F(DecorPotTest, APotWithoutItsFinishSaysSoOnceAndStillEndsOnTheBlackScreen) {
    AddPot(false);
    Load();
    EXPECT_EQ(Errors("DecorPot 'Pot'"), 1);
    auto* pot = Loaded<DecorPot>("Pot");
    // The three uses follow each other without waiting for TurnTime, so the flight must still
    // finish within its own 0.3 s when the turn was given no time to complete.
    for (int i = 0; i < 3; ++i) pot->Use(&player->gameObject());
    StepSeconds(0.4f);
    EXPECT_TRUE(pot->BlackUI->activeSelf());
    EXPECT_EQ(Errors(""), 1);
}

// Use only starts the blink; the level is cleared and the camera switched after the 0.2 s InTime.
// The checks directly after Use therefore expect the old state and those after 0.3 s the new one.
TEST_F(ScriptedUsableTest, TheFinalSceneWaitsForTheBlinkThenClearsTheLevelAndTakesTheView) {
    scene->CreateGameObject("Blinker")->AddComponent<Classes::Impl::UI::UIBlinker>();
    auto* final = Add<Final>("Final");
    Engine::GameObject* root = &final->gameObject();
    final->ToDisable = {Child("Props", root), Child("Lights", root)};
    Engine::GameObject* camera = Child("FinalCamera", root);
    camera->SetActive(false);
    final->VCamera = camera->AddComponent<Engine::VirtualCamera>();
    final->PlanetExplosion = Child("Planet", root);
    final->PlanetExplosion->SetActive(false);
    final->StartBlink.InTime = 0.2f;
    Load();
    // The player exists only once Load has made it, so the weapon is handed over here. The
    // assertion below proves that it was held, or finding none at the end would show nothing.
    Engine::GameObject* pistol = scene->CreateGameObject("Pistol");
    pistol->SetActive(false);
    player->SetWeapon(pistol->AddComponent<Gameplay::Weapon>(), false);
    Step();
    ASSERT_NE(player->GetWeapon(), nullptr);
    auto* loaded = Loaded<Final>("Final");
    Watch(loaded);

    loaded->Use(&player->gameObject());
    EXPECT_FALSE(loaded->IsPlaying()) << "the scene waits until the blink covers the view";
    EXPECT_TRUE(loaded->ToDisable[0]->activeSelf());
    StepSeconds(0.3f);
    EXPECT_TRUE(loaded->IsPlaying());
    for (const auto& o : loaded->ToDisable) EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(loaded->VCamera->gameObject().activeSelf());
    EXPECT_TRUE(loaded->PlanetExplosion->activeSelf());
    EXPECT_EQ(player->GetWeapon(), nullptr);
    EXPECT_TRUE(users.empty()) << "the closing scene raises no use of its own";
}

}  // namespace
}  // namespace GameplayTests
