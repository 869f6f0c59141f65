// Clip overrides, root motion, humanoid bone lookup, state behaviours and bone binding.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/RootMotionReceiver.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/AnimatorFixture.h"

namespace AnimTests {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Builds small controllers and clips in code, plays them on a test rig and checks the resulting
// transforms, log lines and behaviour hooks. OneState wraps a clip in a single-state controller,
// which some tests extend with further states, parameters or transitions before MakeRig puts an
// animator on it. The tests touch rig and bone only after MakeRig. Time moves only through
// Advance, so expected values follow directly from clip length and step. Changing the clip behind
// an override in use calls for a Rebind.
std::shared_ptr<AnimatorController> OneState(std::shared_ptr<AnimationClip> clip, std::string name = "Execution") {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.States.push_back(State(std::move(name), std::move(clip)));
    c->Layers.push_back(layer);
    return c;
}

/// Walks 2 m forward (z) per second and turns 90 degrees over a 1 s loop.
std::shared_ptr<AnimationClip> WalkClip(bool loop, float turn = 0) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Name = "Walk";
    clip->Length = 1;
    clip->Loop = loop;
    // Keys are time, x, y, z: z goes from 0 to 2 in 1 s.
    clip->RootMotion.Position = {{0, 0, 0, 0}, {1, 0, 0, 2}};
    // Without a turn the rotation curve stays empty, so the clip moves straight ahead.
    if (turn != 0) clip->RootMotion.Rotation = {{0, 0, 0, 0}, {1, 0, turn, 0}};
    return clip;
}

using FeaturesTest = AnimatorFixture;

TEST_F(FeaturesTest, OverrideControllerSwapsANamedClipSlot) {
    auto base = OneState(SlideClip("Execution2_PlayerB", 1.0f, false, "Bone", 1.0f));
    auto replacement = SlideClip("Stab", 1.0f, false, "Bone", 4.0f);
    auto overrides = std::make_shared<AnimatorOverrideController>(base);
    // The key is the clip's name, Execution2_PlayerB, and not the state's name, Execution.
    overrides->SetClip("Execution2_PlayerB", replacement);
    Animator* a = MakeRig(base);
    a->Advance(0.5f);
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
    a->SetController(overrides);
    a->Play("Execution", 0, 0.0f);
    a->Advance(0.02f);
    // At speed 0 the following second adds nothing, so the bone stays where 0.02 s of the
    // replacement put it: 4 * 0.02 = 0.08.
    a->Speed = 0;
    a->Advance(1.0f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Execution");
    EXPECT_NEAR(BoneX(), 0.08f, 1e-5f);  // frozen on the replacement's pose
    // A null clip clears the slot. After the rebind the original plays from its start, so 0.5 s
    // gives x = 0.5 and not 2.
    overrides->SetClip("Execution2_PlayerB", nullptr);
    a->Rebind();
    a->Speed = 1;
    a->Advance(0.5f);
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
}

TEST_F(FeaturesTest, RootMotionMovesTheObjectByTheClipsDisplacement) {
    struct Case {
        bool loop;
        float turn;
        float seconds;
        Vector3 position;
    };
    // In the turning case the first loop ends at (0, 0, 2) facing +x, and the second adds 2 along
    // x, giving (2, 0, 2). The turn within a pass does not bend its path; it takes effect for the
    // next one.
    const Case cases[] = {
        {true, 0, 0.5f, {0, 0, 1}},     // half a pass
        {true, 0, 2.5f, {0, 0, 5}},     // loops keep adding the displacement
        {false, 0, 3.0f, {0, 0, 2}},    // a clip that does not loop stops
        {true, 90, 2.0f, {2, 0, 2}},    // each loop starts facing where the last one ended
    };
    for (const Case& k : cases) {
        Animator* a = MakeRig(OneState(WalkClip(k.loop, k.turn), "Walk"));
        a->ApplyRootMotion = true;
        rig->transform().SetPosition({0, 0, 0});
        // The slack keeps rounding in the summed 0.1 steps from adding one step too many.
        for (float t = 0; t < k.seconds - 1e-4f; t += 0.1f) a->Advance(0.1f);
        Vector3 p = rig->transform().position();
        EXPECT_NEAR(p.x, k.position.x, 0.02f) << k.loop << " " << k.turn << " " << k.seconds;
        EXPECT_NEAR(p.z, k.position.z, 0.02f) << k.loop << " " << k.turn << " " << k.seconds;
    }
}

TEST_F(FeaturesTest, RootMotionFollowsTheObjectsFacing) {
    Animator* a = MakeRig(OneState(WalkClip(true), "Walk"));
    a->ApplyRootMotion = true;
    // Turned 90 degrees about y, the clip's z axis points along world x. Half a second at 2 per
    // second gives 1, and DeltaPosition is in world space as well.
    rig->transform().SetRotation(Rotation::Euler(0, 90, 0));
    a->Advance(0.5f);
    EXPECT_NEAR(rig->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(a->DeltaPosition().x, 1.0f, 1e-4f);
}

/// Applies root motion itself, scaled like a reskinned character.
class HalfMover final : public Component, public RootMotionReceiver {
    RAILSHOT_TYPE(HalfMover, "Tests.HalfMover")

public:
    void OnAnimatorMove(Animator& animator) override {
        ++calls;
        // The animator only supplies the displacement; nothing moves unless this adds it.
        transform().SetPosition(transform().position() + animator.DeltaPosition() * 0.5f);
    }
    int calls = 0;
};

TEST_F(FeaturesTest, ARootMotionReceiverAppliesTheMotionInstead) {
    Animator* a = MakeRig(OneState(WalkClip(true), "Walk"));
    auto* mover = rig->AddComponent<HalfMover>();
    a->ApplyRootMotion = true;
    a->Advance(1.0f);
    // One call per advance, not per loop. The clip covers 2 in this second and the mover applies
    // half, so z is 1 and not 3, as it would be if the animator moved the object too.
    EXPECT_EQ(mover->calls, 1);
    EXPECT_NEAR(rig->transform().position().z, 1.0f, 1e-4f);
    a->ApplyRootMotion = false;  // the receiver still decides
    a->Advance(1.0f);
    EXPECT_NEAR(rig->transform().position().z, 2.0f, 1e-4f);
}

TEST_F(FeaturesTest, WithoutRootMotionTheObjectStays) {
    Animator* a = MakeRig(OneState(WalkClip(true), "Walk"));
    a->Advance(1.0f);
    EXPECT_EQ(rig->transform().position(), Vec3::Zero);
    // The displacement is still computed when it is not applied, so other code can read it.
    EXPECT_NEAR(a->DeltaPosition().z, 2.0f, 1e-4f);
}

TEST_F(FeaturesTest, HumanoidBoneLookupThroughTheAvatar) {
    Animator* a = MakeRig(OneState(SlideClip("Idle", 1.0f, true)));
    GameObject* hips = Create("mixamorig:Hips");
    hips->SetParent(rig, false);
    GameObject* foot = Create("LeftFoot");
    foot->SetParent(hips, false);
    auto avatar = std::make_shared<Avatar>();
    // Paths start below the animator's object, so a nested bone needs its parents in the path.
    avatar->Bones = {{HumanBodyBones::Hips, "mixamorig:Hips"},
                     {HumanBodyBones::LeftFoot, "mixamorig:Hips/LeftFoot"},
                     {HumanBodyBones::Head, "mixamorig:Hips/Missing"}};
    // Before an avatar is set the lookup gives null, even though the bones are already in place.
    EXPECT_FALSE(a->IsHuman());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), nullptr);
    a->SetAvatar(avatar);
    EXPECT_TRUE(a->IsHuman());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips), &hips->transform());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftFoot), &foot->transform());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head), nullptr);       // path names nothing
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::RightFoot), nullptr);  // not mapped
}

TEST_F(FeaturesTest, MirroredStatesSwapSidesAndReflect) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Length = 1;
    // One key at time 0 holds L at (0.5, 1, 0), turned 30 degrees about y.
    clip->Curves.push_back({"L", {{0, 0.5f, 1, 0}}, {{0, 0, 30, 0}}, {}});
    auto c = OneState(clip, "Wave");
    c->Parameters.push_back(Parameter("IsMirrored", Type::Bool));
    // The state is mirrored while the named bool is true, so the parameter has to exist in the
    // controller.
    c->Layers[0].States[0].MirrorParameter = "IsMirrored";
    Animator* a = MakeRig(c);
    GameObject* left = Create("L");
    left->SetParent(rig, false);
    GameObject* right = Create("R");
    right->SetParent(rig, false);
    auto avatar = std::make_shared<Avatar>();
    // The clip knows only paths; the avatar is what pairs L with R as left and right hand.
    avatar->Bones = {{HumanBodyBones::LeftHand, "L"}, {HumanBodyBones::RightHand, "R"}};
    a->SetAvatar(avatar);
    a->SetBool("IsMirrored", true);
    a->Advance(0.1f);
    // The curve of L drives R with x negated, 0.5 to -0.5, and the turn reversed, 30 to -30, which
    // reads back as 330.
    EXPECT_NEAR(right->transform().localPosition().x, -0.5f, 1e-5f);
    EXPECT_NEAR(right->transform().localEulerAngles().y, 330.0f, 1e-3f);
    EXPECT_NEAR(left->transform().localPosition().x, 0.0f, 1e-5f);  // back to its rest pose
}

TEST_F(FeaturesTest, AClipNamingAMissingBoneWarnsOnceAndAnimatesTheRest) {
    auto clip = SlideClip("Idle", 1.0f, true);
    clip->Curves.push_back({"Ghost/Arm", {{0, 1, 1, 1}}, {}, {}});
    Animator* a = MakeRig(OneState(clip));
    a->Advance(0.5f);
    // Binds the clip a second time, which must not repeat the warning. Playback also starts over,
    // so the bone is at 0.5 again.
    a->Rebind();
    a->Advance(0.5f);
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
    EXPECT_EQ(log().Count(LogLevel::Warning, "missing bone 'Ghost/Arm'"), 1);
}

TEST_F(FeaturesTest, BonesReturnToTheirRestPoseWhenNoStateAnimatesThem) {
    auto c = OneState(SlideClip("Idle", 1.0f, true), "Idle");
    auto other = std::make_shared<AnimationClip>();
    other->Length = 1;
    // Turn has only a rotation curve, while Idle drives the position of the same bone.
    other->Curves.push_back({"Bone", {}, {{0, 0, 45, 0}}, {}});
    c->Layers[0].States.push_back(State("Turn", other));
    Animator* a = MakeRig(c);
    // Set before the first advance, so x = 3 counts as the bone's rest position, and Turn leaves
    // the bone there.
    bone->transform().SetLocalPosition({3, 0, 0});
    a->Play("Turn", 0, 0.0f);
    a->Advance(0.1f);
    EXPECT_NEAR(BoneX(), 3.0f, 1e-5f);
    EXPECT_NEAR(bone->transform().localEulerAngles().y, 45.0f, 1e-3f);
}

/// Records the hooks it hears; each animator has its own copy.
class Recorder final : public StateMachineBehaviour {
    RAILSHOT_TYPE(Recorder, "Tests.Recorder")

public:
    std::string Label;
    // Only Label is an authored field; the log and the update count belong to each copy's own run.
    void Visit(FieldVisitor& v) override { v("Label", Label); }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { log += "enter " + std::string(s.name) + ";"; }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { log += "exit " + std::string(s.name) + ";"; }
    std::string log;
    int updates = 0;
};

TEST_F(FeaturesTest, StateBehavioursHearEnterUpdateAndExit) {
    auto template_ = std::make_shared<Recorder>();
    template_->Label = "inspect";
    auto c = OneState(SlideClip("Idle", 1.0f, true), "Idle");
    c->Parameters.push_back(Parameter("Inspect", Type::Trigger));
    AnimatorState inspect = State("Inspect", SlideClip("Inspect", 0.5f, false));
    inspect.BehaviourAssets.push_back(template_);
    // Leaves by itself at normalized time 1, which is 0.5 s into the clip, and blends back over
    // 0.1 s.
    inspect.Transitions.push_back(Transition("Idle", {}, true, 1.0f, 0.1f));
    // The state is copied into the layer, so its behaviour and transition have to be added before
    // this.
    c->Layers[0].States.push_back(inspect);
    c->Layers[0].States[0].Transitions.push_back(Transition("Inspect", {{"Inspect", Mode::If, 0}}, false, 1, 0.1f));
    Animator* a = MakeRig(c);
    // A second animator on the same controller, never triggered, to show that hooks reach only the
    // copy of the animator that changes state.
    Animator* b = MakeRig(c);
    auto* mine = a->GetBehaviour<Recorder>();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, template_.get());
    EXPECT_NE(mine, b->GetBehaviour<Recorder>());
    EXPECT_EQ(mine->Label, "inspect");  // authored fields copied
    a->SetTrigger("Inspect");
    a->Advance(0.05f);
    // Enter is heard as soon as the blend in begins; 0.05 s is only half of it.
    EXPECT_EQ(mine->log, "enter Inspect;");
    // With the step above this makes 0.75 s, past the 0.5 s clip and the 0.1 s blend out, so the
    // exit has been heard.
    for (int i = 0; i < 14; ++i) a->Advance(0.05f);  // in, played out, blended back to Idle
    EXPECT_EQ(mine->log, "enter Inspect;exit Inspect;");
    EXPECT_GE(mine->updates, 8);
    EXPECT_EQ(b->GetBehaviour<Recorder>()->log, "");
    // Play out of the state also exits it (heard on the next advance).
    a->Play("Inspect", 0, 0.0f);
    a->Play("Idle", 0, 0.0f);
    // A step of zero is enough to deliver the hooks of both plays, in the order they were made.
    a->Advance(0);
    EXPECT_EQ(mine->log, "enter Inspect;exit Inspect;enter Inspect;exit Inspect;");
}

}  // namespace
}  // namespace AnimTests
