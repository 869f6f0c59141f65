// Pictures of the authored rigs: the toy soldier in several poses and as ragdolls, and the kick
// leg mid-kick.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "support/PictureFixture.h"

namespace AnimTests {
namespace {

using namespace Engine;

// Spawns the authored rigs in front of a camera, brings them into a named state with Pose, draws
// the scene and checks that chosen bones are covered in the picture. The bone positions are also
// compared directly, so a limb that is drawn but in the wrong place fails as well. The ragdoll
// test starts from a pose, hands the bones over to physics and lets time run before it draws.
class AnimationPictureTest : public Railshot::Testing::PictureFixture {};

TEST_F(AnimationPictureTest, ToySoldierPoses) {
    camera->transform().SetPositionAndRotation({0, 1.2f, -4.3f}, Rotation::Euler(6, 0, 0));
    // The probe is a bone checked in the picture besides the hips, picked for what the pose does
    // with it.
    struct Shot {
        const char* state;
        float time;
        HumanBodyBones probe;
    };
    // The order matters: the code below refers to Standing, Dance, Kick and Execution by their
    // indices 0, 2, 4 and 6.
    const Shot shots[] = {{"Standing ", 0.3f, HumanBodyBones::Head},    {"Aim", 0.2f, HumanBodyBones::RightHand},
                          {"Dance", 0.25f, HumanBodyBones::LeftHand},    {"Charge", 0.3f, HumanBodyBones::LeftFoot},
                          {"Kick", 0.36f, HumanBodyBones::LeftFoot},    {"Save", 0.25f, HumanBodyBones::RightHand},
                          {"Execution", 1.0f, HumanBodyBones::Head}};
    std::vector<Animator*> soldiers;
    int count = int(std::size(shots));
    for (int i = 0; i < count; ++i) {
        // Seven soldiers stand 0.95 apart and centred, from x = -2.85 to 2.85. At 180 degrees they
        // face the camera; odd ones turn 20 further, and the kicker is turned to -60 so that the
        // leg is seen from the side.
        GameObject* s = Spawn("Characters/ToySoldier/ToySoldier", {(float(i) - (count - 1) / 2.0f) * 0.95f, 0, 0},
                              i == 4 ? -60.0f : 180.0f + 20.0f * float(i % 2));
        ASSERT_NE(s, nullptr);
        // Otherwise a state such as Charge could carry its soldier out of its place in the row.
        s->GetComponent<Animator>()->ApplyRootMotion = false;
        soldiers.push_back(&Pose(*s, shots[i].state, shots[i].time));
    }
    PixelImage image = Draw("ToySoldierPoses");
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(shots[i].state);
        EXPECT_TRUE(DrawnAt(image, BoneAt(*soldiers[size_t(i)], HumanBodyBones::Hips)));
        EXPECT_TRUE(DrawnAt(image, BoneAt(*soldiers[size_t(i)], shots[i].probe, {0, -0.04f, 0})));
    }
    // Posed limbs are where the pose puts them: raised hands above the head, the kicking foot
    // at hip height, the kneeling enemy's head below a standing one's.
    EXPECT_GT(BoneAt(*soldiers[2], HumanBodyBones::LeftHand).y, BoneAt(*soldiers[2], HumanBodyBones::Head).y);
    EXPECT_GT(BoneAt(*soldiers[4], HumanBodyBones::LeftFoot).y, 0.6f);
    EXPECT_LT(BoneAt(*soldiers[6], HumanBodyBones::Head).y, BoneAt(*soldiers[0], HumanBodyBones::Head).y - 0.3f);
}

TEST_F(AnimationPictureTest, ToySoldiersFallenAsRagdolls) {
    camera->transform().SetPositionAndRotation({0, 2.2f, -3.6f}, Rotation::Euler(28, 0, 0));
    // Floor is only seen and Ground only felt. The ground box is 1 high and centred at y = -0.5,
    // so its top lies at y = 0, level with the visible plane.
    GameObject* floor = Create("Floor");
    auto* floorLook = floor->AddComponent<MeshRenderer>();
    floorLook->Primitive = PrimitiveType::Plane;
    floorLook->Tint = Color(0.45f, 0.42f, 0.38f, 1);
    GameObject* ground = Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<Animator*> soldiers;
    for (int i = 0; i < 3; ++i) {
        GameObject* s = Spawn("Characters/ToySoldier/ToySoldier", {float(i - 1) * 1.1f, 0, 0}, 180.0f + 30.0f * float(i));
        ASSERT_NE(s, nullptr);
        Animator& a = Pose(*s, i == 1 ? "Aim" : "Standing ", 0.2f);
        soldiers.push_back(&a);
        // Shot: the animator gives way to the bodies, the chest takes the push.
        a.SetEnabled(false);
        std::vector<Rigidbody*> bodies;
        s->GetComponentsInChildren(bodies, true);
        // Bodies are released before the push, because a kinematic body does not respond to
        // forces.
        for (Rigidbody* b : bodies) b->SetIsKinematic(false);
        // VelocityChange ignores mass: the chest gets a speed of 4 away from the camera, and the
        // outer two also drift apart by 0.5 to each side.
        a.GetBoneTransform(HumanBodyBones::Chest)->GetComponent<Rigidbody>()->AddForce({0.5f * float(i - 1), 0, 4},
                                                                                   ForceMode::VelocityChange);
    }
    // Time to fall and come to rest; standing hips and heads would fail the height limits below.
    StepSeconds(2.5f);
    PixelImage image = Draw("ToySoldiersRagdolls");
    for (Animator* a : soldiers) {
        Vector3 hips = BoneAt(*a, HumanBodyBones::Hips);
        EXPECT_LT(hips.y, 0.4f);
        EXPECT_LT(BoneAt(*a, HumanBodyBones::Head).y, 0.5f);
        EXPECT_TRUE(DrawnAt(image, hips));
    }
}

TEST_F(AnimationPictureTest, KickLegMidKick) {
    GameObject* leg = Spawn("Player/KickLeg/KickLeg", {0, 0, 0});
    ASSERT_NE(leg, nullptr);
    GameObject* mesh = leg->FindChild("Leg");
    // Switched on explicitly, so the leg is drawn whatever active state the prefab gives it.
    mesh->SetActive(true);
    Pose(*leg, "Kick", 0.35f);
    PixelImage image = Draw("KickLeg");
    // The point is in the foot's own space, a little below and ahead of the joint, so it lands on
    // the foot and not on its edge.
    EXPECT_TRUE(DrawnAt(image, leg->FindChild("Leg/Hip/Knee/Foot")->transform().TransformPoint({0, -0.02f, 0.1f})));
}

}  // namespace
}  // namespace AnimTests
