/*
 * Runs ray casts, sphere casts and overlap queries against small scenes of box, sphere, capsule
 * and mesh colliders and checks which colliders come back, in what order, and with what distance,
 * point and normal. Several tests start from CreateRow, which fills near, middle and far; the
 * others build their own colliders with the fixture's helpers. The tests never step the simulation
 * themselves, so they also rely on queries seeing disabled and destroyed colliders at once. The
 * last test needs no scene and works on the static layer tables, which it resets before and after
 * use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/MeshCollider.h"
#include "support/PhysicsFixture.h"

using namespace Engine;

namespace Railshot::Testing {
namespace {

class PhysicsQueryTest : public PhysicsFixture {
protected:
    /// Three boxes along +z at 5, 10 and 15, created out of order; one of them on a body.
    void CreateRow() {
        // Creation order (far, near, middle) differs from distance order, so hits returned
        // unsorted would fail the index checks in the tests.
        far = CreateBox("Far", {0, 0, 15}, {2, 2, 2});
        near = CreateBox("Near", {0, 0, 5}, {2, 2, 2});
        middle = CreateBodyBox("Middle", {0, 0, 10}, {2, 2, 2})->gameObject().GetComponent<BoxCollider>();
        middle->gameObject().GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    // Null until CreateRow runs. These are plain pointers, so they must not be dereferenced once a
    // test has destroyed the object behind them.
    BoxCollider* near = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* far = nullptr;
};

TEST_F(PhysicsQueryTest, RaycastAllReportsEveryColliderOnceSortedByDistance) {
    CreateRow();
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), near);
    EXPECT_EQ(hits[1].collider.Get(), middle);
    EXPECT_EQ(hits[2].collider.Get(), far);
    // Each box is 2 deep, so its front face lies 1 before its centre: 5 - 1 = 4 and 10 - 1 = 9.
    EXPECT_NEAR(hits[0].distance, 4, 1e-3);
    EXPECT_NEAR(hits[1].distance, 9, 1e-3);
    EXPECT_NEAR(hits[0].point.z, 4, 1e-3);
    EXPECT_NEAR(hits[0].normal.z, -1, 1e-4);
    EXPECT_EQ(hits[1].rigidbody.Get(), middle->gameObject().GetComponent<Rigidbody>());
    EXPECT_FALSE(hits[0].rigidbody);
}

TEST_F(PhysicsQueryTest, RaycastStopsAtMaxDistanceAndFindsNearest) {
    CreateRow();
    // A limit of 8 reaches the first face at 4 but not the second at 9.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 8).size(), 1u);
    RaycastHit hit;
    // Looking back from z = 12, the ray meets middle's rear face at 11 after 1 unit; far lies
    // behind the origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, 12}, {0, 0, -1}, hit, 100));
    EXPECT_EQ(hit.collider.Get(), middle);
    EXPECT_NEAR(hit.distance, 1, 1e-3);
    // A ray starting inside a collider does not report it.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 5}, {0, 0, 1}, 7).size(), 1u);
}

TEST_F(PhysicsQueryTest, SphereCastAllReportsStartOverlapsAtDistanceZero) {
    CreateRow();
    // The sphere starts overlapping Near (its face is at z = 4).
    auto hits = Physics::SphereCastAll({0, 0, 3.8f}, 0.5f, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), near);
    // The sphere reaches z = 3.8 + 0.5 = 4.3 before it moves. Such a start overlap has no point of
    // first contact, so the hit carries set values: distance 0, a zero point and a normal opposite
    // to the cast direction.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, Vector3(0));
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(hits[1].collider.Get(), middle);
    // Distance is the travel of the sphere's centre, which stops one radius before the face at 9:
    // 9 - 0.5 - 3.8 = 4.7. The point is on the box, not at the centre.
    EXPECT_NEAR(hits[1].distance, 9 - 3.8f - 0.5f, 1e-2);
    EXPECT_NEAR(hits[1].point.z, 9, 1e-2);
    EXPECT_NEAR(hits[1].normal.z, -1, 1e-3);
    EXPECT_EQ(hits[2].collider.Get(), far);
}

TEST_F(PhysicsQueryTest, SphereCastHitsWhatARayMisses) {
    CreateRow();
    // Passes 1.2 beside the boxes' edge (x = 1): only a sphere wider than 0.2 touches them.
    EXPECT_TRUE(Physics::RaycastAll({2.2f, 0, 0}, {0, 0, 1}, 100).empty());
    // The sphere reaches in to x = 2.2 - 1.3 = 0.9, past the side faces at x = 1.
    EXPECT_EQ(Physics::SphereCastAll({2.2f, 0, 0}, 1.3f, {0, 0, 1}, 100).size(), 3u);
    RaycastHit hit;
    EXPECT_TRUE(Physics::SphereCast({2.2f, 0, 0}, 1.3f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider.Get(), near);
}

TEST_F(PhysicsQueryTest, LayerMasksSelectColliders) {
    // GetMask looks names up, so they must be set before a mask is built; an unknown name adds no
    // bit.
    PhysicsLayers::SetName(8, "Enemy");
    PhysicsLayers::SetName(9, "Buildings");
    CreateBox("Wall", {0, 0, 5}, {2, 2, 2}, 9);
    BoxCollider* enemy = CreateBox("Enemy", {0, 0, 10}, {2, 2, 2}, 8);
    // The wall stands in front of the enemy, so this also shows that a collider outside the mask
    // does not block the ray.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Enemy"}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider.Get(), enemy);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 100, LayerMask::GetMask({"Buildings", "Enemy"})).size(), 2u);
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 100, 1 << 3).empty());
    // A layer change at run time applies to the next query.
    enemy->gameObject().SetLayer(9);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Enemy"})).empty());
}

TEST_F(PhysicsQueryTest, TriggersAreIncludedOrIgnoredOnRequest) {
    BoxCollider* volume = CreateBox("Volume", {0, 0, 5}, {2, 2, 2});
    volume->SetIsTrigger(true);
    CreateBox("Solid", {0, 0, 10}, {2, 2, 2});
    // The first two rows set the global flag against the explicit mode, which must win; only
    // UseGlobal follows the flag. Two hits mean the trigger volume and the solid box, one means
    // the solid box alone.
    struct Case {
        QueryTriggerInteraction q;
        bool global;
        size_t expected;
    } cases[] = {{QueryTriggerInteraction::Collide, false, 2},
                 {QueryTriggerInteraction::Ignore, true, 1},
                 {QueryTriggerInteraction::UseGlobal, true, 2},
                 {QueryTriggerInteraction::UseGlobal, false, 1}};
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.global);
        SCOPED_TRACE(static_cast<int>(c.q));
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, c.q).size(), c.expected);
        EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 100, Physics::AllLayers, c.q).size(), c.expected);
        // The sphere spans z = 4.5 to 10.5, so it touches both the volume (4 to 6) and the solid
        // box (9 to 11).
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 7.5f}, 3, Physics::AllLayers, c.q).size(), c.expected);
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereAndCapsuleFindTouchingColliders) {
    CreateRow();
    // Near ends at z = 6 and middle starts at 9, each 1.5 from the centre: radius 2 touches both,
    // 1.4 neither. The result is searched with std::find, as no order is relied on.
    auto inSphere = Physics::OverlapSphere({0, 0, 7.5f}, 2);
    ASSERT_EQ(inSphere.size(), 2u);
    EXPECT_NE(std::find(inSphere.begin(), inSphere.end(), near), inSphere.end());
    EXPECT_NE(std::find(inSphere.begin(), inSphere.end(), middle), inSphere.end());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7.5f}, 1.4f).empty());
    // A capsule along the row touches all three; a thin one beside them none.
    EXPECT_EQ(Physics::OverlapCapsule({0, 0, 0}, {0, 0, 20}, 0.5f).size(), 3u);
    EXPECT_TRUE(Physics::OverlapCapsule({3, 0, 0}, {3, 0, 20}, 0.5f).empty());
    // A vertical capsule standing on a box's top reports it once.
    auto up = Physics::OverlapCapsule({0, 0.9f, 5}, {0, 3, 5}, 0.4f);
    // The lower end of the capsule's segment, y = 0.9, is already inside the box, whose top is at
    // 1.
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], near);
}

TEST_F(PhysicsQueryTest, CollidersOfOneBodyAreReportedSeparately) {
    GameObject* root = CreateAt("Body", {0, 0, 10});
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* front = root->AddComponent<BoxCollider>();
    front->SetCenter({0, 0, -2});
    GameObject* child = Create("Back");
    child->SetParent(root, false);
    child->transform().SetLocalPosition({0, 0, 2});
    auto* back = child->AddComponent<SphereCollider>();
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider.Get(), front);
    // Front's centre is at 10 - 2 = 8 and a default box is 1 deep, so its face is at 7.5. The
    // default sphere of radius 0.5 at 10 + 2 = 12 is met at 11.5.
    EXPECT_NEAR(hits[0].distance, 7.5f, 1e-3);
    EXPECT_EQ(hits[1].collider.Get(), back);
    EXPECT_NEAR(hits[1].distance, 11.5f, 1e-3);
    // The child has no Rigidbody of its own; its collider belongs to the body on its parent.
    EXPECT_EQ(hits[1].rigidbody.Get(), root->GetComponent<Rigidbody>());
}

TEST_F(PhysicsQueryTest, ScaleAndCentreShapeTheCollider) {
    BoxCollider* box = CreateBox("Scaled", {0, 0, 10}, {1, 1, 1});
    box->transform().SetLocalScale({1, 1, 4});
    box->SetCenter({0, 0, 0.5f});
    // Centre 10 + 0.5 * 4 = 12, half length 2: the face is at 10.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10, 1e-3);
    CapsuleCollider* capsule = CreateAt("Capsule", {5, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    // Height includes the round ends, so the top is at 4 / 2 = 2 and the ray from 10 travels 8.
    // Were the caps added on top, it would be 7.5.
    EXPECT_NEAR(hit.distance, 8, 1e-3);
}

TEST_F(PhysicsQueryTest, MeshColliderIsHitFromItsFrontSide) {
    auto* mesh = Create("Ground")->AddComponent<MeshCollider>();
    // Two triangles of a 10 x 10 square at height 0, front face up.
    mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    // x = z = 1 lies on the diagonal that the two triangles share, so the ray must not slip
    // through between them.
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_FALSE(Physics::Raycast({1, -3, 1}, {0, 1, 0}, hit));
    // The sphere touches both triangles, but a mesh is one collider and gives one hit.
    EXPECT_EQ(Physics::SphereCastAll({1, 3, 1}, 0.3f, {0, -1, 0}, 10).size(), 1u);
}

TEST_F(PhysicsQueryTest, DisabledAndDestroyedCollidersAreNotReported) {
    CreateRow();
    near->SetEnabled(false);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 2u);
    Engine::DestroyImmediate(&middle->gameObject());
    auto hits = Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider.Get(), far);
    near->SetEnabled(true);
    // Near is back after being enabled again and middle is gone for good, which leaves near and
    // far.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 2u);
    // A hit kept after its collider is destroyed no longer names it.
    RaycastHit kept = hits[0];
    Engine::DestroyImmediate(&far->gameObject());
    // The hit refers to its collider through a handle that tests false after destruction, and
    // transform() then gives null instead of a dangling pointer.
    EXPECT_FALSE(kept.collider);
    EXPECT_EQ(kept.transform(), nullptr);
}

TEST_F(PhysicsQueryTest, BadInputGivesNoHits) {
    CreateRow();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 100).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {nan, 0, 1}, 100).empty());
    EXPECT_TRUE(Physics::RaycastAll({nan, 0, 0}, {0, 0, 1}, 100).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, -1).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, -1, {0, 0, 1}, 100).empty());
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, nan).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -2).empty());
    EXPECT_TRUE(Physics::OverlapCapsule({0, 0, 5}, {nan, 0, 6}, 1).empty());
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 0}, hit));
    // An unnormalised direction still measures distances in world units; "infinite" works.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 7}, Physics::Infinity);
    ASSERT_EQ(hits.size(), 3u);
    // The direction's length of 7 does not scale the result: the distance is 4, not 4 / 7.
    EXPECT_NEAR(hits[0].distance, 4, 1e-3);
    // A zero radius sphere cast is a ray.
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0, {0, 0, 1}, 100).size(), 3u);
}

TEST_F(PhysicsQueryTest, MovedStaticColliderIsFoundAfterSync) {
    BoxCollider* box = CreateBox("Box", {0, 0, 5}, {2, 2, 2});
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 1u);
    box->transform().SetPosition({10, 0, 5});
    // This brings the moved transform to the queries without a simulation step, so it has to come
    // between the move and the next ray.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100).empty());
    EXPECT_EQ(Physics::RaycastAll({10, 0, 0}, {0, 0, 1}, 100).size(), 1u);
}

TEST(LayerMaskTest, NamesAndMasks) {
    // Names and collision pairs are static and outlive a test, so values set by an earlier one
    // could otherwise leak in here.
    PhysicsLayers::Reset();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing such"), -1);
    PhysicsLayers::SetName(12, "Door");
    // Bit 12 for Door plus bit 0 for Default gives 4097; the unknown name's -1 must not be used as
    // a shift.
    EXPECT_EQ(LayerMask::GetMask({"Door", "Default", "Unknown"}), (1 << 12) | 1);
    EXPECT_EQ(LayerMask::LayerToName(12), "Door");
    PhysicsLayers::SetCollide(3, 12, false);
    // The pair was switched off as (3, 12); asking in the other order shows that the table is
    // symmetric.
    EXPECT_FALSE(PhysicsLayers::Collide(12, 3));
    EXPECT_EQ(PhysicsLayers::CollisionMask(3) & (1u << 12), 0u);
    EXPECT_TRUE(PhysicsLayers::Collide(3, 11));
    PhysicsLayers::Reset();
    EXPECT_TRUE(PhysicsLayers::Collide(12, 3));
}

}  // namespace
}  // namespace Railshot::Testing
