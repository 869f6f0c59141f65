// States, parameters, transitions, Play and advancing of the animator.
#include <gtest/gtest.h>

#include "engine/anim/AnimatorFixture.h"

namespace AnimTests {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

class StateMachineTest : public AnimatorFixture {
protected:
    /// Idle (looping, 1 s) -> Shoot (2 s) on trigger "Fire"; Shoot -> Idle at its end.
    std::shared_ptr<AnimatorController> ShooterController() {
        // Tests edit this controller by index before making a rig: States[0] is Idle, States[1] is
        // Shoot and Parameters[1] is Aim. Changing the order here breaks them.
        auto c = std::make_shared<AnimatorController>();
        c->Parameters = {Parameter("Fire", Type::Trigger), Parameter("Aim", Type::Bool), Parameter("Speed", Type::Float),
                         Parameter("Count", Type::Int)};
        AnimatorLayer layer;
        layer.Name = "Base";
        layer.States.push_back(State("Idle", SlideClip("Idle", 1.0f, true)));
        layer.States.push_back(State("Shoot", SlideClip("Shoot", 2.0f, false)));
        layer.States[0].Transitions.push_back(Transition("Shoot", {{"Fire", Mode::If, 0}}));
        // No condition, only an exit time of 1, so Shoot leaves by itself once its 2 s have
        // played.
        layer.States[1].Transitions.push_back(Transition("Idle", {}, true, 1.0f));
        // The layer is copied in, so later changes must go through c->Layers[0].
        c->Layers.push_back(layer);
        return c;
    }

    std::string_view Current(Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(StateMachineTest, StartsInTheDefaultStateAndAdvancesByAdvance) {
    Animator* a = MakeRig(ShooterController());
    a->Advance(0.25f);
    EXPECT_EQ(Current(*a), "Idle");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(BoneX(), 0.25f, 1e-5f);
    a->Advance(1.0f);  // looping: the integer part counts loops, the pose wraps
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f);
    EXPECT_NEAR(BoneX(), 0.25f, 1e-4f);
}

TEST_F(StateMachineTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator* a = MakeRig(ShooterController());
    a->Advance(0.1f);
    a->SetTrigger("Fire");
    // GetBool also reads a trigger, which lets the tests see whether it is still pending.
    EXPECT_TRUE(a->GetBool("Fire"));
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Shoot");
    EXPECT_FALSE(a->GetBool("Fire"));
    // Back in Idle, the spent trigger does not fire the transition again.
    a->Advance(2.0f);
    // Together these steps outlast the 2 s of Shoot, so its exit transition has led back to Idle.
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Idle");
    a->Advance(0.5f);
    EXPECT_EQ(Current(*a), "Idle");
}

TEST_F(StateMachineTest, TriggerWithoutAMatchingTransitionStaysSetUntilOneFires) {
    Animator* a = MakeRig(ShooterController());
    a->Play("Shoot", 0, 0.0f);
    a->SetTrigger("Fire");  // Shoot has no transition on Fire
    a->Advance(0.5f);
    EXPECT_TRUE(a->GetBool("Fire"));
    // 0.5 + 1.6 = 2.1 s, just past the 2 s clip. The tiny advance that follows gives Idle a chance
    // to react to the trigger.
    a->Advance(1.6f);  // Shoot ends -> Idle, where the pending trigger fires at once
    a->Advance(0.01f);
    EXPECT_EQ(Current(*a), "Shoot");
    EXPECT_FALSE(a->GetBool("Fire"));
}

TEST_F(StateMachineTest, ExitTimeTransitionWaitsForTheExitTime) {
    Animator* a = MakeRig(ShooterController());
    a->Play("Shoot", 0, 0.0f);
    a->Advance(1.9f);
    EXPECT_EQ(Current(*a), "Shoot");
    // 1.9 s of a 2 s clip is 0.95; the next 0.2 s carries it over the exit time of 1.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.95f, 1e-5f);
    a->Advance(0.2f);
    EXPECT_EQ(Current(*a), "Idle");
}

TEST_F(StateMachineTest, ExitTimeBelowOneOnALoopFiresAtThatPointOfALoop) {
    auto c = ShooterController();
    // Replaces the plain Fire transition, so Shoot can be reached only when Aim is set and an exit
    // point is crossed in the same advance. With an exit time of 0.5 on a looping state, those
    // points are 0.5, 1.5, 2.5 and so on.
    c->Layers[0].States[0].Transitions = {Transition("Shoot", {{"Aim", Mode::If, 0}}, true, 0.5f)};
    Animator* a = MakeRig(c);
    a->Advance(0.6f);   // past the exit point of the first loop, Aim not set yet
    a->SetBool("Aim", true);
    a->Advance(0.3f);   // 0.9: no exit point passed in this advance
    EXPECT_EQ(Current(*a), "Idle");
    a->Advance(0.7f);   // 1.6: passes 1.5
    EXPECT_EQ(Current(*a), "Shoot");
}

TEST_F(StateMachineTest, NumericConditionsCompareWithTheThreshold) {
    struct Case {
        Mode mode;
        float threshold;
        float speed;
        int count;
        bool fires;
    };
    // Columns are mode, threshold, Speed, Count and the expected result. The rows where the value
    // equals the threshold show that Greater and Less are strict: 0.5 against 0.5 does not fire.
    const Case cases[] = {
        {Mode::Greater, 0.5f, 0.6f, 0, true}, {Mode::Greater, 0.5f, 0.5f, 0, false},
        {Mode::Less, 0.5f, 0.4f, 0, true},    {Mode::Less, 0.5f, 0.5f, 0, false},
        {Mode::Equals, 3, 0, 3, true},        {Mode::Equals, 3, 0, 2, false},
        {Mode::NotEqual, 3, 0, 2, true},      {Mode::NotEqual, 3, 0, 3, false},
    };
    for (const Case& k : cases) {
        auto c = ShooterController();
        // Equality is tried on the integer parameter and ordering on the float one. The threshold
        // is a float in both cases, so 3 is compared with an integer Count of 3.
        bool onInt = k.mode == Mode::Equals || k.mode == Mode::NotEqual;
        c->Layers[0].States[0].Transitions = {Transition("Shoot", {{onInt ? "Count" : "Speed", k.mode, k.threshold}})};
        // Every case gets its own controller and rig, so no state or parameter value carries over
        // from the row before.
        Animator* a = MakeRig(c);
        a->SetFloat("Speed", k.speed);
        a->SetInteger("Count", k.count);
        a->Advance(0.1f);
        // The mode and threshold are printed because a failure inside the loop would not otherwise
        // tell which row it came from.
        EXPECT_EQ(Current(*a) == "Shoot", k.fires) << int(k.mode) << " " << k.threshold;
    }
}

TEST_F(StateMachineTest, AnyStateTransitionFiresFromEveryStateButNotIntoItself) {
    auto c = ShooterController();
    c->Parameters.push_back(Parameter("Dance", Type::Trigger));
    c->Layers[0].States.push_back(State("Dance", SlideClip("Dance", 1.0f, true)));
    c->Layers[0].AnyState.push_back(Transition("Dance", {{"Dance", Mode::If, 0}}));
    Animator* a = MakeRig(c);
    // Starts away from the default state, to show that the transition does not depend on Idle.
    a->Play("Shoot", 0, 0.2f);
    a->SetTrigger("Dance");
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Dance");
    a->Advance(0.5f);
    a->SetTrigger("Dance");
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Dance");
    // The step that entered Dance adds no time to it, so the clip stands at 0 + 0.5 + 0.1 = 0.6. A
    // restart on the second trigger would have put it back near 0.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);  // not restarted
    EXPECT_TRUE(a->GetBool("Dance"));  // not consumed: nothing fired
}

TEST_F(StateMachineTest, PlayAtANormalizedTime) {
    auto c = ShooterController();
    // Without its exit transition Shoot stays current at its end, so the clamped time can be read
    // below.
    c->Layers[0].States[1].Transitions.clear();
    Animator* a = MakeRig(c);
    a->Play("Shoot", 0, 0.5f);
    EXPECT_EQ(Current(*a), "Shoot");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    // Play changes the state info at once, but the bone is read only after an advance; a zero
    // advance writes the pose without moving time.
    a->Advance(0);
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);  // 1 s into a 2 s slide
    a->Play("Shoot", 0, 0.99f);
    // 0.1 s is 0.05 of this 2 s clip, so 0.99 would become 1.04 without the clamp.
    a->Advance(0.1f);  // a clip that does not loop stops at 1
    EXPECT_TRUE(Mathf::Approximately(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f));
}

TEST_F(StateMachineTest, PlayWithoutATimeCarriesOnInTheSameState) {
    Animator* a = MakeRig(ShooterController());
    a->Advance(0.3f);
    // Naming the state that is already playing, with no time given, keeps its position of 0.3.
    // Naming another state, as below, starts that one at 0.
    a->Play("Idle");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    a->Play("Shoot");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

TEST_F(StateMachineTest, PlayOfAnUnknownStateWarnsOnceAndChangesNothing) {
    Animator* a = MakeRig(ShooterController());
    a->Advance(0.2f);
    a->Play("Nope");
    // Both forms of Play, with and without a time, share the single warning for this name.
    a->Play("Nope", 0, 0.5f);
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Idle");
    EXPECT_EQ(log().Count(LogLevel::Warning, "unknown state 'Nope'"), 1);
}

TEST_F(StateMachineTest, UnknownParametersWarnOnceAndReadAsDefaults) {
    Animator* a = MakeRig(ShooterController());
    a->SetFloat("Missing", 2.0f);
    a->SetFloat("Missing", 3.0f);
    // A parameter of the wrong type is treated like a missing one: it warns and the value is not
    // written, so Aim still reads false.
    a->SetFloat("Aim", 1.0f);  // a bool, not a float
    EXPECT_EQ(a->GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(a->GetBool("Aim"));
    // Two writes and one read of the same missing name add up to one warning.
    EXPECT_EQ(log().Count(LogLevel::Warning, "parameter 'Missing'"), 1);
    EXPECT_EQ(log().Count(LogLevel::Warning, "parameter 'Aim'"), 1);
}

TEST_F(StateMachineTest, SpeedZeroFreezesAndSpeedScalesTime) {
    Animator* a = MakeRig(ShooterController());
    a->Advance(0.2f);
    a->Speed = 0;
    // At speed 0 the pose of the last moving step is kept, not reset.
    a->Advance(0.5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-6f);
    EXPECT_NEAR(BoneX(), 0.2f, 1e-5f);
    a->Speed = 2;
    a->Advance(0.1f);
    // The animator's speed doubles the step: 0.2 + 0.1 * 2 = 0.4 on a 1 s clip.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
}

TEST_F(StateMachineTest, StateSpeedParameterMultipliesTheStateSpeed) {
    auto c = ShooterController();
    c->Layers[0].States[0].Speed = 2.0f;
    c->Layers[0].States[0].SpeedParameter = "Speed";
    Animator* a = MakeRig(c);
    a->SetFloat("Speed", 0.25f);
    a->Advance(0.4f);
    // The state speed of 2 times the parameter's 0.25 gives 0.5, so 0.4 s moves the 1 s clip by
    // 0.2. The state info reports that product, not the 2 set on the state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).speed, 0.5f, 1e-6f);
}

TEST_F(StateMachineTest, CrossfadeBlendsTheTwoStatesOverTheDuration) {
    auto c = ShooterController();
    // Idle holds the bone at x = 0; Shoot holds it at x = 1.
    c->Layers[0].States[0].ClipAsset = SlideClip("Idle", 1.0f, true, "Bone", 0.0f);
    auto hold = std::make_shared<AnimationClip>();
    hold->Length = 2;
    // A single key holds the bone at x = 1 for the whole clip, so BoneX reads directly as the
    // weight of Shoot in the blend.
    hold->Curves.push_back({"Bone", {{0, 1, 0, 0}}, {}, {}});
    c->Layers[0].States[1].ClipAsset = hold;
    c->Layers[0].States[0].Transitions[0].Duration = 0.4f;
    Animator* a = MakeRig(c);
    a->SetTrigger("Fire");
    a->Advance(0.05f);  // the transition starts
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "Shoot");
    // The step that started the transition does not count towards it. After 0.2 s of 0.4 s the
    // weight is 0.5, and 0 * 0.5 + 1 * 0.5 = 0.5; the next 0.2 s completes it.
    a->Advance(0.2f);
    EXPECT_NEAR(BoneX(), 0.5f, 1e-4f);
    a->Advance(0.2f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a), "Shoot");
    EXPECT_NEAR(BoneX(), 1.0f, 1e-5f);
}

TEST_F(StateMachineTest, RebindReturnsToTheDefaultStateAndParameterValues) {
    auto c = ShooterController();
    // The default differs from the value set below, so the final check tells a real reset from a
    // parameter that merely kept its value.
    c->Parameters[1].DefaultBool = true;
    Animator* a = MakeRig(c);
    a->Play("Shoot", 0, 0.5f);
    a->SetBool("Aim", false);
    // Takes effect at once; no advance is needed before state and parameters read as defaults.
    a->Rebind();
    EXPECT_EQ(Current(*a), "Idle");
    EXPECT_TRUE(a->GetBool("Aim"));
}

TEST_F(StateMachineTest, SecondLayerOverridesMaskedBonesByItsWeight) {
    auto c = ShooterController();
    AnimatorLayer upper;
    upper.Name = "Upper";
    upper.Weight = 0.5f;
    upper.Mask = {"Arm"};
    auto wave = std::make_shared<AnimationClip>();
    wave->Length = 1;
    // Holds the arm at y = 2, so its height is simply twice the layer weight: 1 at weight 0.5 and
    // 2 at weight 1.
    wave->Curves.push_back({"Arm", {{0, 0, 2, 0}}, {}, {}});
    wave->Curves.push_back({"Bone", {{0, 9, 9, 9}}, {}, {}});  // outside the mask
    upper.States.push_back(State("Wave", wave));
    c->Layers.push_back(upper);
    GameObject* arm = nullptr;
    Animator* a = MakeRig(c);
    arm = Create("Arm");
    arm->SetParent(rig, false);
    // Arm joins the rig after MakeRig, so the animator is rebound once the hierarchy is whole and
    // before the first advance.
    a->Rebind();
    a->Advance(0.5f);
    EXPECT_NEAR(arm->transform().localPosition().y, 1.0f, 1e-5f);
    // The base layer alone moves this bone, 0.5 s into its 1 s slide. Any share of the 9 from the
    // upper layer would show here.
    EXPECT_NEAR(BoneX(), 0.5f, 1e-5f);
    a->SetLayerWeight(1, 1.0f);
    // A new weight reaches the bones with the next advance; zero time is enough.
    a->Advance(0);
    EXPECT_NEAR(arm->transform().localPosition().y, 2.0f, 1e-5f);
}

TEST_F(StateMachineTest, TheSystemAdvancesByScaledOrUnscaledTime) {
    Animator* scaled = MakeRig(ShooterController());
    // The second MakeRig overwrites rig and bone, so the first rig is kept here and its bone is
    // looked up by name later.
    GameObject* scaledRig = rig;
    Animator* unscaled = MakeRig(ShooterController());
    unscaled->UpdateMode = AnimatorUpdateMode::UnscaledTime;
    runtime().GetClock().SetTimeScale(0.5f);
    Step(6);  // 0.1 s of unscaled time
    // A time scale of 0.5 halves the 0.1 s for this animator, while the unscaled one gets all of
    // it.
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-4f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    // Disabled (a ragdoll took over): not advanced, bones left alone.
    scaled->SetEnabled(false);
    scaledRig->FindChild("Bone")->transform().SetLocalPosition({5, 0, 0});
    Step(6);
    EXPECT_NEAR(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-4f);
    EXPECT_EQ(scaledRig->FindChild("Bone")->transform().localPosition().x, 5.0f);
    // Time goes on from where it was when the animator was disabled.
    scaled->SetEnabled(true);
    Step(1);
    EXPECT_GT(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f);
}

TEST_F(StateMachineTest, MissingStatesAndClipsInAControllerWarnAndTheRestWorks) {
    auto c = ShooterController();
    // Added after the Fire transition and tied to Aim, which stays false, so it only has to be
    // reported and does not affect the path below.
    c->Layers[0].States[0].Transitions.push_back(Transition("Ghost", {{"Aim", Mode::If, 0}}));
    c->Layers[0].States[1].ClipAsset = nullptr;
    // With no clip object set, the state relies on this name, which leads to no clip and causes
    // the second warning.
    c->Layers[0].States[1].Clip = "Nowhere/Shoot";
    Animator* a = MakeRig(c);
    a->SetTrigger("Fire");
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Shoot");  // a state without a clip lasts a second
    a->Advance(1.0f);
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a), "Idle");
    EXPECT_EQ(log().Count(LogLevel::Warning, "missing state 'Ghost'"), 1);
    EXPECT_EQ(log().Count(LogLevel::Warning, "missing clip 'Nowhere/Shoot'"), 1);
}

}  // namespace
}  // namespace AnimTests
