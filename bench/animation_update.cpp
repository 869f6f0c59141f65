// Cost of one animation frame for 40 humanoids: two layers (a full-body layer always
// crossfading between two looping clips, an upper-body layer at partial weight), 16 bones
// each, every bone with rotation curves, the hips with position curves too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace {

using namespace Engine;

// Parent index and name of each bone of the rig.
struct BoneSpec {
    // An index into Bones, or -1 for the top bone. A parent must stand before its children in the
    // table, because BonePaths and the benchmark look it up among the bones they have already
    // made.
    int parent;
    const char* name;
};
constexpr BoneSpec Bones[] = {
    {-1, "Hips"},     {0, "Spine"},      {1, "Chest"},      {2, "Neck"},      {3, "Head"},      {2, "LeftArm"},
    {5, "LeftForeArm"}, {2, "RightArm"}, {7, "RightForeArm"}, {0, "LeftUpLeg"}, {9, "LeftLeg"}, {10, "LeftFoot"},
    {0, "RightUpLeg"}, {12, "RightLeg"}, {13, "RightFoot"}, {6, "LeftHand"},
};

// Each path is its parent's finished path plus the bone's own name, so entry 3 is
// "Hips/Spine/Chest/Neck". The character's root object is not part of it.
std::vector<std::string> BonePaths() {
    std::vector<std::string> paths;
    for (const BoneSpec& b : Bones) paths.push_back(b.parent < 0 ? b.name : paths[size_t(b.parent)] + "/" + b.name);
    return paths;
}

// Five evenly spaced keys whose sign alternates. The first and last keys are equal, so the clip
// loops without a jump.
std::shared_ptr<AnimationClip> SwingClip(const std::vector<std::string>& paths, float amplitude, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Length = length;
    clip->Loop = true;
    for (size_t i = 0; i < paths.size(); ++i) {
        BoneCurve curve;
        curve.Path = paths[i];
        for (int k = 0; k <= 4; ++k) {
            float t = length * float(k) / 4;
            // Each bone swings a tenth of the amplitude further than the one before: at amplitude
            // 30 the hips reach 30 and bone 15 reaches 75.
            float swing = (k % 2 ? amplitude : -amplitude) * (1.0f + 0.1f * float(i));
            curve.Rotation.push_back({t, swing, 0.3f * swing, 0});
            // For bone 0 the quotient is just the sign, so the hips bob between 0.98 and 1.02
            // whatever the amplitude, which must not be zero.
            if (i == 0) curve.Position.push_back({t, 0, 1.0f + 0.02f * swing / amplitude, 0});
        }
        clip->Curves.push_back(std::move(curve));
    }
    return clip;
}

std::shared_ptr<AnimatorController> BenchController() {
    auto paths = BonePaths();
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    for (const char* name : {"Idle", "Run"}) {
        AnimatorState s;
        s.Name = name;
        s.ClipAsset = SwingClip(paths, name[0] == 'I' ? 5.0f : 30.0f, name[0] == 'I' ? 2.0f : 0.8f);
        AnimatorTransition t;
        t.To = name[0] == 'I' ? "Run" : "Idle";
        // Idle and Run lead to each other on exit time alone, so the layer keeps changing state
        // without any parameter being set.
        t.HasExitTime = true;
        t.ExitTime = 0.5f;
        t.Duration = 0.3f;
        s.Transitions.push_back(t);
        base.States.push_back(s);
    }
    AnimatorLayer upper;
    upper.Weight = 0.6f;
    // Must be written as BonePaths writes it. Nine of the sixteen paths begin with this text; the
    // hips and the six leg bones do not.
    upper.Mask = {"Hips/Spine"};
    AnimatorState aim;
    aim.Name = "Aim";
    aim.ClipAsset = SwingClip(paths, 10.0f, 1.5f);
    upper.States.push_back(aim);
    c->Layers = {base, upper};
    return c;
}

void AnimationUpdate40Humanoids(benchmark::State& state) {
    RuntimeOptions options;
    Runtime runtime(options);
    Scene* scene = runtime.Scenes().CreateScene("Bench");
    auto controller = BenchController();
    std::vector<Animator*> animators;
    for (int n = 0; n < 40; ++n) {
        GameObject* root = scene->CreateGameObject("Soldier");
        std::vector<GameObject*> bones;
        for (const BoneSpec& b : Bones) {
            GameObject* bone = scene->CreateGameObject(b.name);
            // The objects are kept in the order of Bones, so a parent index finds its object
            // directly.
            bone->SetParent(b.parent < 0 ? root : bones[size_t(b.parent)], false);
            bones.push_back(bone);
        }
        auto* animator = root->AddComponent<Animator>();
        // One controller, and so one set of clips, serves all the characters.
        animator->Controller = controller;
        // Character 0 starts at 0 s and character 39 at about 0.51 s.
        animator->Advance(0.013f * float(n));  // out of step with each other
        animators.push_back(animator);
    }
    AnimationSystem& system = AnimationSystem::Current();
    for (auto _ : state) {
        // Only the animation phase runs, so no other system's work is in the figure. The clock
        // then moves by a fixed 1/60 s, which keeps the animated time independent of the machine's
        // speed.
        system.RunPhase(FramePhase::Animation, runtime);
        runtime.GetClock().BeginFrame(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.counters["bones"] = double(animators.front()->BoneCount());
    // One item is one character's update, so the reported rate is characters per second.
    state.SetItemsProcessed(state.iterations() * 40);
}

}  // namespace

BENCHMARK(AnimationUpdate40Humanoids)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
