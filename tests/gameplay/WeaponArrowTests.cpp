// Crossbow bolts: one per accepted hit; a static bolt sticks where it hit, an active one flies
// on with the body and pins into a wall (never into an enemy); a pinned bolt goes when its wall
// moves; a bolt the target refuses is destroyed.
#include <string>

#include "engine/Find.h"
#include "engine/Prefab.h"
#include "gameplay/WeaponArrow.h"
#include "gameplay/WeaponFixture.h"
#include "gameplay/WeaponShotTarget.h"

using namespace Classes::Impl::Gameplay;
using GameplayTests::WeaponShotTarget;

namespace {

constexpr const char* BoltJson = R"({"object": {"name": "Bolt", "id": "bolt", "layer": 2, "components": [
    {"type": "Classes.Impl.Gameplay.WeaponArrow", "fields": {"AttachPoint": {"ref": "bolt/Tip"},
        "PinToLayerMask": -1, "Speed": 20, "CheckStart": {"ref": "bolt/CheckStart"},
        "CheckEnd": {"ref": "bolt/CheckEnd"}, "CheckRadius": 0.05}},
    {"type": "Engine.Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "Engine.CapsuleCollider", "enabled": false,
     "fields": {"center": [0, 0, -0.2], "radius": 0.02, "height": 0.4, "direction": 2}}],
  "children": [{"name": "Tip", "position": [0, 0, 0.02]}, {"name": "CheckStart", "position": [0, 0, -0.05]},
               {"name": "CheckEnd", "position": [0, 0, 0.1]}]}})";

struct ArrowCase {
    const char* name;
    WeaponArrowMode mode;
    bool takes;
};

/// A target at 5 that takes bolts, an enemy at 7 and a wall at 10, in slow motion.
class WeaponArrowFixture : public GameplayTests::WeaponFireTest {
protected:
    WeaponArrowFixture() {
        WriteResource("Weapons/Bolt", BoltJson);
        bolt = runtime->GetResources().LoadPrefab("Weapons/Bolt");
        weapon->ShootMode = WeaponShootMode::ShootArrows;
        weapon->ArrowTemplate = bolt->GetComponent<WeaponArrow>();
        Engine::GameObject* object = scene->CreateGameObject("Target");
        object->transform().SetPosition({0, 0, 5});
        object->AddComponent<Engine::BoxCollider>();
        object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
        target = object->AddComponent<WeaponShotTarget>();
        wall = AddWall(10);
        AddEnemy("Gunman", 7);  // between the target and the wall
        slowmotion->In(5, "", false);
    }

    std::shared_ptr<Engine::Prefab> bolt;
    WeaponShotTarget* target = nullptr;
    Engine::GameObject* wall = nullptr;
};

class WeaponArrowTest : public WeaponArrowFixture, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(WeaponArrowTest, EveryAcceptedHitLeavesABoltThatSticksOrFliesOnAsTheTargetChose) {
    const ArrowCase& c = GetParam();
    target->ArrowMode = c.mode;
    target->TakesArrows = c.takes;
    Press();
    Step();
    WeaponArrow* arrow = Engine::FindObjectOfType<WeaponArrow>();
    if (!c.takes) {
        EXPECT_EQ(arrow, nullptr);
        return;
    }
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->Mode(), c.mode);
    const bool active = c.mode == WeaponArrowMode::Active;
    EXPECT_EQ(arrow->transform().parent() == &target->transform(), !active);
    EXPECT_GT(arrow->transform().forward().z, 0.999f);  // along the shot
    if (!active) {
        const Engine::Vector3 tip = arrow->AttachPoint->position();
        EXPECT_NEAR(tip.z, 4.5f, 0.01f);  // on the target's near face
        EXPECT_NEAR(tip.x, 0, 0.01f);
    }
    StepSeconds(1);
    EXPECT_EQ(arrow->IsPinned(), active);
    if (active) {
        EXPECT_EQ(arrow->PinnedCollider(), wall->GetComponent<Engine::Collider>());  // not the enemy on the way
        EXPECT_GT(target->transform().position().z, 6);                             // dragged along
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponArrowTest,
                         ::testing::Values(ArrowCase{"Static", WeaponArrowMode::Static, true},
                                           ArrowCase{"Active", WeaponArrowMode::Active, true},
                                           ArrowCase{"Refused", WeaponArrowMode::Static, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(WeaponArrowFixture, APinnedBoltGoesWhenItsWallMoves) {
    target->ArrowMode = WeaponArrowMode::Active;
    Press();
    StepSeconds(1);
    WeaponArrow* arrow = Engine::FindObjectOfType<WeaponArrow>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->IsPinned());
    Step(10);
    EXPECT_TRUE(Engine::IsAlive(arrow));  // stays while the wall stands still
    wall->transform().SetPosition({0, 0.5f, 10});
    Step(2);
    EXPECT_EQ(Engine::FindObjectOfType<WeaponArrow>(), nullptr);
}

TEST_F(WeaponArrowFixture, WithoutArrowModeNoBoltIsMade) {
    weapon->ShootMode = WeaponShootMode::Default;
    Press();
    Step();
    EXPECT_EQ(target->HitsTaken, 1);
    EXPECT_EQ(Engine::FindObjectOfType<WeaponArrow>(), nullptr);
}

}  // namespace
