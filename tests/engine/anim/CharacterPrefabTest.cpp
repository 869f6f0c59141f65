// The toy soldier's prefabs loaded whole: its ragdoll (with the animator off and its bodies
// dynamic it falls and comes to rest on the floor; while the animator runs, its kinematic
// bodies follow the animation) and the execution character made from it.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/RuntimeFixture.h"

namespace AnimTests {
namespace {

using namespace Engine;

class CharacterPrefabTest : public Railshot::Testing::RuntimeFixture {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        GameObject* floor = Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        auto prefab = runtime().GetResources().LoadPrefab("Characters/ToySoldier/ToySoldier");
        ASSERT_NE(prefab, nullptr);
        soldier = Instantiate(*prefab->Root(), Vector3(0, 0, 0), QuatIdentity());
        animator = soldier->GetComponent<Animator>();
        soldier->GetComponentsInChildren(bodies, true);
    }

    void SetRagdoll(bool on) {
        animator->SetEnabled(!on);
        for (Rigidbody* b : bodies) b->SetIsKinematic(!on);
    }

    Transform& Bone(HumanBodyBones bone) { return *animator->GetBoneTransform(bone); }

    GameObject* soldier = nullptr;
    Animator* animator = nullptr;
    std::vector<Rigidbody*> bodies;
};

TEST_F(CharacterPrefabTest, EveryBodyPartHasABodyAndACollider) {
    EXPECT_EQ(bodies.size(), 11u);
    for (Rigidbody* b : bodies) {
        EXPECT_TRUE(b->isKinematic()) << b->gameObject().Name();
        EXPECT_NE(b->GetComponent<Collider>(), nullptr) << b->gameObject().Name();
    }
}

TEST_F(CharacterPrefabTest, AnimatedWhileOffFallsWhenOn) {
    animator->Play("Aim", 0, 0.0f);
    StepSeconds(0.5f);
    float standingHead = Bone(HumanBodyBones::Head).position().y;
    EXPECT_GT(standingHead, 1.5f);
    Vector3 hand = Bone(HumanBodyBones::RightHand).position();
    EXPECT_GT(hand.z, 0.4f);  // the aiming arm points ahead: the kinematic bodies follow the pose
    SetRagdoll(true);
    StepSeconds(3.0f);
    float head = Bone(HumanBodyBones::Head).position().y;
    float hips = Bone(HumanBodyBones::Hips).position().y;
    EXPECT_LT(head, 0.6f);
    EXPECT_LT(hips, 0.5f);
    EXPECT_GT(hips, -0.05f);  // on the floor, not through it
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Aim");
}

TEST_F(CharacterPrefabTest, ExecutionCharacterIsTheRigOnTheExecutionController) {
    auto prefab = runtime().GetResources().LoadPrefab("Characters/ToySoldier/ExecutionCharacter");
    ASSERT_NE(prefab, nullptr);
    GameObject* character = Instantiate(*prefab->Root(), Vector3(2, 0, 0), QuatIdentity());
    auto* a = character->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Controller->Path(), "Characters/ToySoldier/ExecutionController");
    EXPECT_TRUE(a->IsHuman());
    a->Speed = 0.5f;
    a->Play("Execution", 0, 0.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 3.0f, 0.01f);
}

}  // namespace
}  // namespace AnimTests
