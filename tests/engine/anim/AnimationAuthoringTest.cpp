// Animation assets as authored files: clips, controllers naming clips and state behaviour
// assets by path, and override controllers; what each bad reference costs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineTypes.h"
#include "engine/Resources.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/anim/AnimatorFixture.h"

namespace AnimTests {
namespace {

// Writes a small set of JSON assets into a temporary folder, starts a runtime that reads from it,
// and plays the loaded controllers on a Rig object with one child, Bone. The tests attach an
// animator, step it by hand and then check the bone, the state and the captured log.
// LabelBehaviour is the behaviour the authored controller names; its entry counter tells an
// animator's own copy from the loaded asset.
class LabelBehaviour final : public StateMachineBehaviour {
    RAILSHOT_TYPE(LabelBehaviour, "Tests.LabelBehaviour")

public:
    std::string Label;
    std::vector<float> Weights;
    // The quoted names have to match the keys under "fields" in Anim/Label. The entered count is
    // left out, as it is run-time state and not authored data.
    void Visit(FieldVisitor& v) override {
        v("Label", Label);
        v("Weights", Weights);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
    int entered = 0;
};

class AuthoringTest : public ::testing::Test {
protected:
    AuthoringTest() {
        RegisterEngineTypes();
        TypeRegistry::Register(TypeInfoOf<LabelBehaviour>());
        // Keys are time, x, y, z. Bone slides from x = 0 to 4 and turns from 0 to 90 degrees over
        // 2 s; the curve for Nobody matches no child of the rig.
        Write("Anim/Slide", R"({"asset": "Engine.AnimationClip", "fields": {
            "Name": "Slide", "Length": 2, "Loop": true,
            "Curves": [{"Path": "Bone", "Position": [[0, 0, 0, 0], [2, 4, 0, 0]], "Rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]},
                       {"Path": "Nobody", "Scale": [[0, 2, 2, 2]]}],
            "Events": [{"Time": 1, "Function": "OnMiddle", "Int": 3}]}})");
        Write("Anim/Fast", R"({"asset": "Engine.AnimationClip", "fields": {"Length": 1,
            "Curves": [{"Path": "Bone", "Position": [[0, 9, 0, 0]]}]}})");
        Write("Anim/Label", R"({"asset": "Tests.LabelBehaviour", "fields": {"Label": "from file", "Weights": [1, 2]}})");
        // Three references lead nowhere on purpose: the behaviour Anim/NoSuchBehaviour, the target
        // state Ghost and the clip of Still.
        Write("Anim/Controller", R"({"asset": "Engine.AnimatorController", "fields": {
            "Parameters": [{"Name": "Go", "Type": "Trigger"}],
            "Layers": [{"Name": "Base", "DefaultState": "Slide", "States": [
                {"Name": "Slide", "Clip": "Anim/Slide", "Behaviours": ["Anim/Label", "Anim/NoSuchBehaviour"],
                 "Transitions": [{"To": "Still", "Conditions": [{"Parameter": "Go", "Mode": "If"}], "Duration": 0},
                                 {"To": "Ghost", "HasExitTime": true}]},
                {"Name": "Still", "Clip": "Anim/NoSuchClip"}]}]}})");
        // Slide2 matches no clip name in the controller, so its missing replacement plays no part
        // until a test renames the slot.
        Write("Anim/Override", R"({"asset": "Engine.AnimatorOverrideController", "fields": {
            "Controller": "Anim/Controller",
            "Overrides": [{"Slot": "Slide", "Clip": "Anim/Fast"}, {"Slot": "Slide2", "Clip": "Anim/Gone"}]}})");
        Engine::RuntimeOptions options;
        options.contentDirectory = folder.Path();
        runtime = std::make_unique<Runtime>(options);
        Scene* scene = runtime->Scenes().CreateScene("Test");
        rig = scene->CreateGameObject("Rig");
        bone = scene->CreateGameObject("Bone");
        bone->SetParent(rig, false);
    }

    void Write(const std::string& path, const std::string& text) {
        auto file = folder.Path() / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before an asset is loaded.
        std::ofstream(file) << text;
    }

    Animator* Animate(const std::string& controller) {
        auto* a = rig->AddComponent<Animator>();
        a->Controller = runtime->GetResources().LoadAsset<RuntimeAnimatorController>(controller);
        EXPECT_NE(a->Controller, nullptr);
        return a;
    }

    // Members are destroyed in reverse order, so the runtime goes before the folder it reads from
    // and before the log capture.
    ScopedLogCapture capture;
    EngineTests::ScopedTempDirectory folder;
    std::unique_ptr<Runtime> runtime;
    GameObject* rig = nullptr;
    GameObject* bone = nullptr;
};

TEST_F(AuthoringTest, AuthoredControllerPlaysItsClipsAndCopiesItsBehaviours) {
    Animator* a = Animate("Anim/Controller");
    // A quarter of the 2 s clip: x = 4 * 0.25 = 1 and the turn is 90 * 0.25 = 22.5 degrees.
    a->Advance(0.5f);
    EXPECT_NEAR(bone->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(bone->transform().localEulerAngles().y, 22.5f, 1e-3f);
    auto* label = a->GetBehaviour<LabelBehaviour>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Label, "from file");
    EXPECT_EQ(label->Weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(label->entered, 1);
    auto shared = runtime->GetResources().LoadAsset<LabelBehaviour>("Anim/Label");
    EXPECT_NE(label, shared.get());
    EXPECT_EQ(shared->entered, 0);
}

TEST_F(AuthoringTest, BadReferencesWarnOnceAndTheRestWorks) {
    Animator* a = Animate("Anim/Controller");
    Animator* b = nullptr;
    a->Advance(0.5f);
    // The transition has Duration 0, so one step is enough for Still to become current, even
    // though its clip is missing.
    a->SetTrigger("Go");
    a->Advance(0.1f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Still");
    GameObject* other = runtime->Scenes().CreateScene("Other")->CreateGameObject("Other");
    b = other->AddComponent<Animator>();
    // Both animators share one controller, so the counts of 1 below also show that a second user
    // does not repeat the warnings.
    b->Controller = a->Controller;
    b->Advance(0.1f);
    const MemoryLogSink& log = capture.Sink();
    EXPECT_EQ(log.Count(LogLevel::Warning, "missing clip 'Anim/NoSuchClip'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Anim/NoSuchBehaviour' that could not be loaded"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "missing state 'Ghost'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "missing bone 'Nobody'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "'OnMiddle'"), 0);  // not reached yet on b; a left before it
}

TEST_F(AuthoringTest, OverrideSwapsBySlotAndAMissingReplacementKeepsTheOriginal) {
    Animator* a = Animate("Anim/Override");
    a->Advance(0.1f);
    EXPECT_EQ(bone->transform().localPosition().x, 9.0f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Slide");
    auto ov = std::static_pointer_cast<AnimatorOverrideController>(a->Controller);
    ov->Overrides[1].Slot = "Slide";   // now the first entry for "Slide" is the missing one
    ov->Overrides.erase(ov->Overrides.begin());
    // The list was edited in place, so the animator has to rebind to take it up. The second call
    // checks that the warning about Anim/Gone is not repeated.
    a->Rebind();
    a->Rebind();
    a->Advance(0.5f);  // rebound: from the start of the original clip
    EXPECT_NEAR(bone->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(capture.Sink().Count(LogLevel::Warning, "missing clip 'Anim/Gone'"), 1);
}

}  // namespace
}  // namespace AnimTests
