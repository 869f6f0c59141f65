// One shot of the weapon: how its hits are resolved (order, blocking, receivers that refuse or
// absorb), the fire gate, burst fire, the fire effects and the impact effect on a surface that
// took the shot.
#include <string>

#include "engine/Find.h"
#include "engine/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/WeaponFixture.h"
#include "gameplay/WeaponShotTarget.h"
#include "presentation/BulletImpacts.h"
#include "ui/UIKickSwipe.h"

using namespace Classes::Impl::Gameplay;
using Classes::Impl::Presentation::BulletImpacts;
using GameplayTests::WeaponShotTarget;

namespace {

// Fires a test weapon and checks who receives the shot, when a shot may leave, and what it spawns.
// Some tests pass made-up hits straight to Fire, so no input or slow motion is needed; others
// press or tap in slow motion against walls and enemies placed in the scene. The base fixture
// records each shot's receivers in shots, while this class adds fireHits, one entry per FireHit
// event, so the two can disagree. The parameterised suites build on the same helpers, and effects
// are found as children of the surface or anchor they appear on.
class WeaponShotTest : public GameplayTests::WeaponFireTest {
protected:
    WeaponShotTest() {
        // Appends one entry per event, so fireHits.size() is the number of announced hits, whether
        // or not the collider had a receiver.
        Events::FireHit.Add(this, [this](Weapon*, const Engine::RaycastHit&, IWeaponHitReceiver* r, const void*) {
            fireHits.push_back(r);
        });
    }

    /// A receiver with a body and a head collider.
    WeaponShotTarget* AddTarget(const char* name, float z) {
        // The receiver component sits on the parent only, so a hit on the head collider must reach
        // it through the hierarchy. Names must be unique within a test, because a second target of
        // the same name would replace the first in bodies and heads.
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->transform().SetPosition({0, 0, z});
        bodies[name] = object->AddComponent<Engine::BoxCollider>();
        Engine::GameObject* head = scene->CreateGameObject(std::string(name) + "Head");
        head->SetParent(object, false);
        // Set after parenting, so the offset is relative to the body: a target at z 5 has its head
        // at (0, 0.8, 5).
        head->transform().SetLocalPosition({0, 0.8f, 0});
        heads[name] = head->AddComponent<Engine::SphereCollider>();
        return object->AddComponent<WeaponShotTarget>();
    }
    // A collider with no receiver on it. Its layer and tag decide how the shot treats it: a wall,
    // a hit blocker, an invisible surface or a plain object.
    Engine::Collider* AddPlain(const char* name, float z, int layer = 0, const char* tag = "") {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->transform().SetPosition({0, 0, z});
        object->SetLayer(layer);
        object->SetTag(tag);
        return object->AddComponent<Engine::BoxCollider>();
    }
    /// Slow motion with its time scale reached.
    void EnterSlowMotion(int targetKills) {
        slowmotion->In(targetKills, "", false);
        // Tests that convert delays with Time::timeScale() need a settled scale; read during the
        // transition, it would give them the wrong number of frames.
        StepSeconds(0.5f);
    }
    // The point is placed on the z axis at the given distance, wherever the collider really
    // stands, so a case can hit the wall built at z 6 at distance 8. The normal faces back towards
    // the shooter.
    static Engine::RaycastHit HitOn(Engine::Collider* collider, float distance) {
        Engine::RaycastHit hit;
        hit.collider = collider;
        hit.point = {0, 0, distance};
        hit.normal = {0, 0, -1};
        hit.distance = distance;
        return hit;
    }
    /// A prefab root made from JSON text.
    Engine::GameObject* Template(const std::string& path, const std::string& json) {
        WriteResource(path, json);
        // Keeping the shared pointer keeps the prefab alive for the whole test, while callers hold
        // only the raw root.
        prefabs.push_back(runtime->GetResources().LoadPrefab(path));
        return prefabs.back()->Root();
    }
    BulletImpacts* AddImpacts() {
        auto* impacts = scene->CreateGameObject("impacts")->AddComponent<BulletImpacts>();
        // Spawned copies are looked up as "Impact(Clone)", so the object name in this JSON matters
        // to the tests below.
        impacts->DefaultFX = Template("Fx/Impact", R"({"object": {"name": "Impact"}})");
        return impacts;
    }
    // Looks at direct children only and returns null when none has the name, which tests also use
    // to show that an effect has gone.
    static Engine::GameObject* ChildNamed(Engine::GameObject& parent, const std::string& name) {
        for (size_t i = 0; i < parent.transform().childCount(); ++i)
            if (parent.transform().GetChild(i)->gameObject().Name() == name)
                return &parent.transform().GetChild(i)->gameObject();
        return nullptr;
    }

    std::vector<IWeaponHitReceiver*> fireHits;
    std::map<std::string, Engine::Collider*> bodies, heads;
    std::vector<std::shared_ptr<Engine::Prefab>> prefabs;
};

// ---- hit resolution ------------------------------------------------------------------------------

/// One hit of a made-up shot: on a target's body or head, or on a named plain collider.
struct HitSpec {
    // Either a target, "A" or "B", or a key of the plain collider map. The head flag is read for
    // targets only.
    std::string on;
    float distance;
    bool head = false;
};

struct ResolutionCase {
    // Also becomes the test's name suffix, so it may hold letters, digits and underscores only.
    const char* name;
    std::vector<HitSpec> hits;
    std::vector<std::string> blocking;  // targets that absorb the shot
    // These targets and those in blocking must be "A" or "B", since they are looked up with
    // operator[] and dereferenced at once.
    std::vector<std::string> headOnly;  // targets that refuse their body
    std::vector<std::string> received;
    // Expected number of FireHit events. It may exceed the number of receivers, as a plain
    // collider raises an event too.
    size_t fireHits;
};

class WeaponResolutionTest : public WeaponShotTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(WeaponResolutionTest, ReceiversTakeTheShotInOrderUntilSomethingStopsIt) {
    const ResolutionCase& c = GetParam();
    // Both targets and all four plain colliders exist in every case, but only the hits a case
    // lists are handed to Fire, so the others have no influence.
    std::map<std::string, WeaponShotTarget*> targets{{"A", AddTarget("A", 5)}, {"B", AddTarget("B", 8)}};
    std::map<std::string, Engine::Collider*> plain{
        {"wall", AddPlain("wall", 6, GameLayers::Buildings)},
        {"blocker", AddPlain("blocker", 6, 0, Weapon::HitBlockerTag)},
        {"invisible", AddPlain("invisible", 3, GameLayers::Buildings, Weapon::InvisibleTag)},
        {"plain", AddPlain("plain", 3)}};
    for (const std::string& name : c.blocking) targets[name]->Blocks = true;
    // Accepting only the head collider makes the target refuse a hit on its body.
    for (const std::string& name : c.headOnly) targets[name]->AcceptOnly = heads[name];
    std::vector<Engine::RaycastHit> hits;
    for (const HitSpec& h : c.hits) {
        // Targets are looked up first; a name that is in neither map makes at() throw, so a
        // mistyped case fails instead of passing quietly.
        Engine::Collider* collider =
            targets.count(h.on) ? (h.head ? heads[h.on] : bodies[h.on]) : plain.at(h.on);
        hits.push_back(HitOn(collider, h.distance));
    }
    // Calling Fire directly skips the gate, which is why no slow motion is entered here.
    weapon->Fire(hits, 0);
    ASSERT_EQ(shots.size(), 1u);
    std::vector<IWeaponHitReceiver*> expected;
    for (const std::string& name : c.received) expected.push_back(targets[name]);
    // Compares order as well as content, so receivers must be served nearest first.
    EXPECT_EQ(shots[0], expected);
    EXPECT_EQ(fireHits.size(), c.fireHits);
    // Holds in every case, even when a target is hit on both body and head.
    for (auto& [name, target] : targets) EXPECT_LE(target->HitsTaken, 1) << name;
}

// A Buildings hit sets a blocking distance, and hits at that distance or beyond are dropped: with
// A at 5, the wall at 8 and B at 8, only A receives and one event is raised. Repeated hits count
// once: A at 5 and 5.5 plus B at 8 gives two receivers and two events. A refusal does not use up
// the receiver: A refuses its body at 5, takes its head at 5.5, and one event is raised.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeaponResolutionTest,
    ::testing::Values(
        ResolutionCase{"PassesThroughReceiversNearestFirst", {{"A", 5}, {"B", 8}}, {}, {}, {"A", "B"}, 2},
        ResolutionCase{"AHitAtTheBlockingDistanceIsNotWalked", {{"A", 5}, {"wall", 8}, {"B", 8}}, {}, {}, {"A"}, 1},
        ResolutionCase{"AHitBlockerStopsTheShotWithoutAHitEvent", {{"A", 5}, {"blocker", 6}, {"B", 8}}, {}, {},
                       {"A"}, 1},
        ResolutionCase{"SurvivingArmourAbsorbsTheShot", {{"A", 5}, {"B", 8}}, {"A"}, {}, {"A"}, 1},
        ResolutionCase{"AReceiverTakesOneHitAndItsLaterHitsAreSilent", {{"A", 5}, {"A", 5.5f, true}, {"B", 8}}, {},
                       {}, {"A", "B"}, 2},
        ResolutionCase{"ARefusedHitLeavesTheReceiverOpenForALaterOne", {{"A", 5}, {"A", 5.5f, true}}, {}, {"A"},
                       {"A"}, 1},
        ResolutionCase{"AColliderWithoutReceiverIsAnnouncedToo", {{"plain", 3}, {"A", 5}}, {}, {}, {"A"}, 2},
        ResolutionCase{"AnInvisibleColliderIsIgnored", {{"invisible", 3}, {"A", 5}}, {}, {}, {"A"}, 1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(WeaponShotTest, AReceiverSeesAllItsHitsEvenThosePastTheBlockingDistance) {
    WeaponShotTarget* a = AddTarget("A", 5);
    a->AcceptOnly = heads["A"];  // refuses the body: the head lies past the wall
    Engine::Collider* wall = AddPlain("wall", 6, GameLayers::Buildings);
    // The body at 5 is walked but refused, the wall stops the walk at 6, and the head at 7 is
    // never reached. A is still offered both of its own hits, without the wall's, so the count is
    // 2 while it takes none.
    weapon->Fire({HitOn(bodies["A"], 5), HitOn(wall, 6), HitOn(heads["A"], 7)}, 0);
    EXPECT_EQ(a->AllHitsOffered, 2u);
    EXPECT_EQ(a->HitsTaken, 0);
    // The shot is recorded even though nobody received it; at(0) would throw if it were not.
    EXPECT_TRUE(shots.at(0).empty());
}

TEST_F(WeaponShotTest, GrenadesHitNoReceiverAndLeaveNoImpact) {
    AddImpacts();
    WeaponShotTarget* a = AddTarget("A", 5);
    Engine::Collider* wall = AddPlain("wall", 6, GameLayers::Buildings);
    // The same hits would reach A in the other mode, so this setting alone accounts for the empty
    // results below.
    weapon->ShootMode = WeaponShootMode::ShootGrenades;
    weapon->Fire({HitOn(bodies["A"], 5), HitOn(wall, 6)}, 0);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].empty());
    EXPECT_TRUE(fireHits.empty());
    EXPECT_EQ(a->HitsTaken, 0);
    // Impact effects are parented to the surface they land on, so a wall without children has no
    // impact.
    EXPECT_EQ(wall->transform().childCount(), 0u);
}

// ---- the fire gate -------------------------------------------------------------------------------

struct GateCase {
    // Used as the test's name suffix. The flags that follow are independent conditions applied
    // before a single frame, and canFire is the answer expected after it.
    const char* name;
    bool slowmo;
    bool anyTime;
    bool hidden;
    bool inspecting;
    bool kickPrompt;
    bool canFire;
};

class WeaponGateTest : public WeaponShotTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(WeaponGateTest, TheGateAllowsAShotOnlyWhenNothingHoldsItBack) {
    const GateCase& c = GetParam();
    // The gate opens as soon as slow motion is on, so there is no wait for the time scale as in
    // EnterSlowMotion.
    if (c.slowmo) slowmotion->In(5, "", false);
    weapon->CanFireAnyTime = c.anyTime;
    if (c.hidden) weapon->HideImmidiately();
    if (c.inspecting) weapon->SetTrigger(WeaponTriggers::Inspect);
    if (c.kickPrompt) scene->CreateGameObject("kick")->AddComponent<Classes::Impl::UI::UIKickSwipe>()->Show([] {});
    // The frame runs before the gate is asked, so that the requested states have been processed.
    Step();
    EXPECT_EQ(weapon->CanFire(), c.canFire);
}

// Hiding matters only outside slow motion: a hidden any-time weapon is held back there, while a
// hidden weapon in slow motion may fire. Inspecting and the kick prompt hold the shot back even in
// slow motion.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponGateTest,
                         ::testing::Values(GateCase{"InSlowMotion", true, false, false, false, false, true},
                                           GateCase{"OutsideSlowMotion", false, false, false, false, false, false},
                                           GateCase{"AnyTimeWeaponOutsideSlowMotion", false, true, false, false, false,
                                                    true},
                                           GateCase{"HiddenAnyTimeWeaponOutsideSlowMotion", false, true, true, false,
                                                    false, false},
                                           GateCase{"HiddenInSlowMotion", true, false, true, false, false, true},
                                           GateCase{"Inspecting", true, false, false, true, false, false},
                                           GateCase{"KickPromptShown", true, false, false, false, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- burst fire ----------------------------------------------------------------------------------

struct BurstCase {
    // Seconds between shots; 0 fires on every frame.
    float interval;
    int heldFrames;
    int shots;
};

class WeaponBurstTest : public WeaponShotTest, public ::testing::WithParamInterface<BurstCase> {};

// The interval runs in unscaled time, since the counts match plain 60 Hz frames although slow
// motion is on. Time left over is not carried into the next interval: 0.09 s takes 6 frames, so 60
// frames give 10 shots, where carrying the remainder would give 11.
TEST_P(WeaponBurstTest, AHeldFingerFiresOncePerIntervalAndTheTapItselfNothing) {
    const BurstCase& c = GetParam();
    AddWall(5);
    weapon->IsBurstFire = true;
    weapon->FireInterval = c.interval;
    slowmotion->In(5, "", false);
    Press();
    // The press only starts the burst. Shots come from the frames that follow, so heldFrames alone
    // determines the count.
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(weapon->IsShootingBurst());
    Step(c.heldFrames);
    EXPECT_EQ(static_cast<int>(shots.size()), c.shots);
    EXPECT_EQ(weapon->BurstShotCount(), c.shots);
    Release();
    EXPECT_FALSE(weapon->IsShootingBurst());
    // Half a second more without the finger must add no shot, even with an interval of 0.
    Step(30);
    EXPECT_EQ(static_cast<int>(shots.size()), c.shots);
    // The whole hold counts as one input, however many shots it fired.
    EXPECT_EQ(inputs, 1);
}

// At 60 frames a second: 0.09 s passes after 6 frames, 0.24 s after 15.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponBurstTest,
                         ::testing::Values(BurstCase{0, 60, 60}, BurstCase{0.09f, 60, 10}, BurstCase{0.24f, 60, 4}));

TEST_F(WeaponShotTest, ABurstEndsWithSlowMotion) {
    AddWall(5);
    weapon->IsBurstFire = true;
    weapon->FireInterval = 0.09f;
    slowmotion->In(5, "", false);
    Press();
    // At 6 frames per shot this allows about three shots; the test needs only one, to prove that
    // the burst was running.
    Step(20);
    const size_t fired = shots.size();
    EXPECT_GT(fired, 0u);
    // The finger is never released in this test, so only the end of slow motion can stop the
    // burst.
    slowmotion->Out(true);
    Step(30);
    EXPECT_FALSE(weapon->IsShootingBurst());
    EXPECT_EQ(shots.size(), fired);
}

// ---- fire effects ----------------------------------------------------------------------------------

TEST_F(WeaponShotTest, AShotFlashesAtTheMuzzleAndThrowsACaseThatLeavesTheWeapon) {
    // The press needs something to hit. The wall brings no Rigidbody, so any Rigidbody found later
    // is the case.
    AddWall(5);
    Engine::GameObject* muzzle = scene->CreateGameObject("Muzzle");
    muzzle->SetParent(&weapon->gameObject(), false);
    muzzle->transform().SetLocalPosition({0.1f, -0.1f, 0.5f});
    Engine::GameObject* ejector = scene->CreateGameObject("Ejector");
    ejector->SetParent(&weapon->gameObject(), false);
    weapon->FireMuzzleAnchor = &muzzle->transform();
    weapon->FireMuzzleTemplate = Template("Fx/Flash", R"({"object": {"name": "Flash"}})");
    weapon->FireMuzzleLifetime = 0.4f;
    weapon->CasingAnchor = &ejector->transform();
    // The scale of 2 shows whether size survives leaving the weapon, and gravity is off so that
    // only the ejection force moves the case.
    weapon->CasingTemplate = Template("Fx/Case", R"({"object": {"name": "Case", "scale": [2, 2, 2], "components": [
        {"type": "Engine.Rigidbody", "fields": {"useGravity": false}},
        {"type": "Engine.BoxCollider", "fields": {"size": [0.02, 0.02, 0.04]}}]}})");
    weapon->CasingForceDirection = &ejector->transform();
    weapon->CasingForce = 2;
    // A velocity change ignores mass, so a force of 2 gives about 2 units per second, well above
    // the 1 checked below.
    weapon->CasingForceMode = Engine::ForceMode::VelocityChange;
    weapon->CasingDelay = 0.1f;
    weapon->CasingLifetime = 1;
    // The waits below divide by the time scale, so it must have stopped changing before the shot.
    EnterSlowMotion(5);
    Press();
    Engine::GameObject* flash = ChildNamed(*muzzle, "Flash(Clone)");
    ASSERT_NE(flash, nullptr);
    EXPECT_LT(Engine::Vec::Distance(flash->transform().position(), muzzle->transform().position()), 1e-4f);
    EXPECT_EQ(Engine::FindObjectOfType<Engine::Rigidbody>(), nullptr);  // the case comes out later
    // The delay runs in scaled time, so it is converted to frames with two to spare. At a scale of
    // 0.2, for example, 0.1 s takes 0.5 real seconds, or 30 frames, and 32 are stepped.
    Step(static_cast<int>(0.1f / Engine::Time::timeScale() * 60) + 2);
    Engine::Rigidbody* body = Engine::FindObjectOfType<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Without a parent the case no longer follows the weapon, and the next check shows that it
    // keeps its world scale of 2.
    EXPECT_EQ(body->gameObject().Parent(), nullptr);
    EXPECT_NEAR(body->transform().lossyScale().x, 2, 1e-4f);
    EXPECT_GT(body->velocity().z, 1);  // thrown along the ejector's forward axis
    // 1.2 scaled seconds outlast both the flash's 0.4 and the case's 1, so both must be gone.
    StepSeconds(1.2f / Engine::Time::timeScale());
    EXPECT_EQ(ChildNamed(*muzzle, "Flash(Clone)"), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Engine::Rigidbody>(), nullptr);
}

TEST_F(WeaponShotTest, TheModelPointsAtTheNearestHitEvenWhenResolutionIgnoresIt) {
    // Off the camera axis, the direction to a near hit differs measurably from the direction to a
    // far one.
    weapon->gameObject().transform().SetPosition({0.3f, -0.3f, 0});
    Engine::GameObject* invisible = AddWall(4);
    invisible->SetTag(Weapon::InvisibleTag);
    Engine::GameObject* wall = AddWall(8);
    AddImpacts();
    slowmotion->In(5, "", false);
    Press();
    // 3.9 is the near face of the invisible wall at 4. Aiming at the far wall's face at 7.9
    // instead would give a dot product of about 0.9985, and not turning at all about 0.994, so the
    // 0.999 limit tells them apart.
    const Engine::Vector3 aim = Engine::Vec::Normalized(Engine::Vector3{0, 0, 3.9f} - Engine::Vector3{0.3f, -0.3f, 0});
    EXPECT_GT(glm::dot(weapon->transform().forward(), aim), 0.999f);
    EXPECT_EQ(invisible->transform().childCount(), 0u);
    EXPECT_EQ(wall->transform().childCount(), 1u);  // the impact lands on the first surface that counts
}

// ---- impact effects ----------------------------------------------------------------------------------

TEST_F(WeaponShotTest, ABlockedShotLeavesAnImpactOnTheWallFacingTheShooter) {
    AddImpacts();
    // Stands behind the wall in the line of fire, so surviving shows that the wall stopped the
    // shot.
    Enemy* enemy = AddEnemy("Gunman", 8);
    Engine::GameObject* wall = AddWall(5);
    EnterSlowMotion(1);
    Tap();
    EXPECT_FALSE(enemy->IsDead());
    Engine::GameObject* impact = ChildNamed(*wall, "Impact(Clone)");
    ASSERT_NE(impact, nullptr);
    const Engine::Vector3 at = impact->transform().position();
    EXPECT_NEAR(at.z, 4.9f, 0.01f);  // the wall's near face
    EXPECT_NEAR(at.x, 0, 0.01f);
    // The effect's forward axis follows the surface normal, back along the shot.
    EXPECT_GT(glm::dot(impact->transform().forward(), {0, 0, -1}), 0.999f);
    // Effect lifetime runs in scaled time, hence the division; after 5.1 scaled seconds the impact
    // must have been removed.
    StepSeconds(5.1f / Engine::Time::timeScale());
    EXPECT_EQ(ChildNamed(*wall, "Impact(Clone)"), nullptr);
}

TEST_F(WeaponShotTest, NoImpactWhenTheShotReachedAReceiverOrTheSurfaceRefusesIt) {
    AddImpacts();
    Enemy* enemy = AddEnemy("Gunman", 4);
    Engine::GameObject* wall = AddWall(8);
    slowmotion->In(5, "", false);
    Tap();
    EXPECT_TRUE(enemy->IsDead());
    // The wall lies in line behind the enemy, but a shot that reached a receiver leaves no mark on
    // it.
    EXPECT_EQ(wall->transform().childCount(), 0u);
    // Clears the way, so that the second shot has only the wall to hit.
    Engine::DestroyImmediate(&enemy->gameObject());
    wall->SetTag(BulletImpacts::NoImpactTag);
    StepSeconds(0.5f);
    Tap();
    // Proves that the second tap really fired; otherwise the missing impact could be due to a
    // missing shot instead of the tag.
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(wall->transform().childCount(), 0u);
}

TEST_F(WeaponShotTest, TheLastSuitableFilterChoosesTheEffect) {
    BulletImpacts* impacts = AddImpacts();
    Engine::GameObject* wall = AddWall(5);
    // Gives the wall a mesh name for the prefix filters to match.
    wall->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
    // Builds one filter. A null fx leaves it without a template and a null meshPrefix turns the
    // mesh test off; type counts only when byWeapon is set.
    auto filter = [&](const char* fx, bool byWeapon, WeaponType type, const char* meshPrefix) {
        BulletImpacts::ImpactFXFilter f;
        if (fx) f.FXTemplate = Template(std::string("Fx/") + fx, std::string(R"({"object": {"name": ")") + fx + "\"}}");
        f.FilterWeaponType = byWeapon;
        f.WeaponType = type;
        f.FilterMeshName = meshPrefix != nullptr;
        f.MeshNameStartsWith = meshPrefix ? meshPrefix : "";
        return f;
    };
    weapon->Type = WeaponType::Crossbow;
    // For a crossbow and a cube, "CU" matches, Bolt matches by weapon, the third has no template,
    // "sph" does not match and Pistol is for another weapon. Bolt is therefore the last suitable
    // one and wins over Wood.
    impacts->FXFilters = {filter("Wood", false, WeaponType::Shotgun, "CU"),
                          filter("Bolt", true, WeaponType::Crossbow, nullptr),
                          filter(nullptr, false, WeaponType::Shotgun, nullptr),  // no effect: skipped
                          filter("Sphere", false, WeaponType::Shotgun, "sph"),
                          filter("Pistol", true, WeaponType::FirePistol, nullptr)};
    const Engine::Collider& collider = *wall->GetComponent<Engine::Collider>();
    EXPECT_EQ(impacts->ChooseFX(collider, *weapon)->Name(), "Bolt");
    // Leaves only the Wood filter, whose match Bolt had overridden.
    impacts->FXFilters.resize(1);
    EXPECT_EQ(impacts->ChooseFX(collider, *weapon)->Name(), "Wood");  // mesh names ignore case
    // The wall is not on the Door layer, so the one remaining filter drops out and DefaultFX is
    // returned.
    impacts->FXFilters[0].LayerMask = 1 << GameLayers::Door;
    EXPECT_EQ(impacts->ChooseFX(collider, *weapon)->Name(), "Impact");
}

}  // namespace
