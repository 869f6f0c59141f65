// The authored characters, weapons and kick leg: their assets load, their clips bind to the
// bones of their prefabs, and their controllers have the states, parameters and events the
// game names. The prefabs' bone trees are rebuilt from their files without components, so
// these checks do not depend on the renderer or physics.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

#include "engine/EngineTypes.h"
#include "engine/Resources.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/AnimatorFixture.h"

namespace AnimTests {
namespace {

// Plays the authored controllers on bare bone trees and checks them against the names the game
// relies on. Skeleton rebuilds a prefab's tree from its JSON file, Animate attaches an animator
// with a loaded controller, and the tests then set parameters or call Play and step time by hand.
// Event calls are collected by a MethodLog, which has to be on the animated object before the clip
// runs. Several tests end by scanning the log, since a curve that finds no bone shows up there as
// a warning. The weapon names serve both as folder and as prefab names.
const char* const WeaponKinds[] = {"Shotgun", "AssaultRifle03", "Crossbow", "FirePistol", "GrenadeGun"};

/// Counts every method an event calls.
class MethodLog final : public Component {
    RAILSHOT_TYPE(MethodLog, "Tests.MethodLog")

public:
    bool InvokeMethod(std::string_view method) override {
        // Calls are kept in order and with repeats, so a test can check the sequence as well as
        // the number. Returning true marks the event as handled.
        calls.emplace_back(method);
        return true;
    }
    std::vector<std::string> calls;
};

class ContentTest : public AnimatorFixture {
protected:
    // Asset files name their types as strings, so the engine's types are registered before a test
    // loads one.
    ContentTest() { RegisterEngineTypes(); }

    Resources& resources() { return runtime().GetResources(); }

    void AddChildren(GameObject& parent, const nlohmann::json& entry) {
        if (!entry.contains("children")) return;
        for (const auto& child : entry["children"]) {
            GameObject* o = Create(child.value("name", "GameObject"));
            // Parented first, so the position from the file is set in the parent's space. An entry
            // without a position keeps the one the new object has.
            o->SetParent(&parent, false);
            if (child.contains("position"))
                o->transform().SetLocalPosition({child["position"][0], child["position"][1], child["position"][2]});
            AddChildren(*o, child);
        }
    }

    /// The object tree of a prefab file: names and positions only.
    GameObject* Skeleton(const std::string& path) {
        // A file that cannot be opened makes the parse throw, which fails the test instead of
        // giving an empty tree.
        std::ifstream in(resources().ResourceFile(path));
        nlohmann::json doc = nlohmann::json::parse(in);
        // The last path segment names the root: "Weapons/Crossbow/Crossbow" gives "Crossbow".
        // Without a slash, rfind returns npos, and adding 1 wraps to 0, which keeps the whole
        // path.
        GameObject* root = Create(path.substr(path.rfind('/') + 1));
        AddChildren(*root, doc["object"]);
        return root;
    }

    Animator* Animate(GameObject& root, const std::string& controller) {
        auto* a = root.AddComponent<Animator>();
        a->Controller = resources().LoadAsset<RuntimeAnimatorController>(controller);
        EXPECT_NE(a->Controller, nullptr) << controller;
        return a;
    }

    static void Run(Animator& a, float seconds) {
        // The slack of 1e-4 absorbs rounding in the summed steps: 0.5 s takes 30 steps, where a
        // sum just short of 0.5 would otherwise add a 31st.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) a.Advance(1.0f / 60);
    }

    /// Warnings and errors, apart from those about the game's own state behaviour types,
    /// which the engine alone does not know.
    void ExpectNoWarnings() {
        // Looks only at what has been logged so far, so it belongs at the end of a test. A failure
        // here does not stop the loop, so further stray lines are reported too.
        for (const auto& line : log().Lines()) {
            bool gameBehaviour = line.message.find("EnemyAnimatorState") != std::string::npos ||
                                 line.message.find("WeaponInspectAnimatorState") != std::string::npos ||
                                 line.message.find("States/") != std::string::npos;
            if (line.level != LogLevel::Info && !gameBehaviour) ADD_FAILURE() << line.message;
        }
    }
};

TEST_F(ContentTest, SoldierClipsBindToItsBonesAndItsAvatarMapsThem) {
    GameObject* soldier = Skeleton("Characters/ToySoldier/ToySoldier");
    Animator* a = Animate(*soldier, "Characters/ToySoldier/Controller");
    a->AvatarAsset = resources().LoadAsset<Avatar>("Characters/ToySoldier/Avatar");
    ASSERT_TRUE(a->IsHuman());
    for (auto bone : {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftFoot, HumanBodyBones::RightHand,
                      HumanBodyBones::Chest, HumanBodyBones::LeftLowerLeg})
        EXPECT_NE(a->GetBoneTransform(bone), nullptr) << EnumName(bone);
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Hips)->gameObject().Name(), "mixamorig:Hips");
    EXPECT_NE(soldier->FindChild("mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:RightArm/"
                                 "mixamorig:RightForeArm/mixamorig:RightHand/Pistol"), nullptr);
    // The clips have to play before the bone count and the log say anything about how they bound.
    a->Advance(0.1f);
    EXPECT_GE(a->BoneCount(), 15u);
    ExpectNoWarnings();
}

TEST_F(ContentTest, SoldierControllerHasTheStatesAndParametersTheGameNames) {
    GameObject* soldier = Skeleton("Characters/ToySoldier/ToySoldier");
    Animator* a = Animate(*soldier, "Characters/ToySoldier/Controller");
    for (const char* name : {"Action", "ExplosiveAction", "Dance", "MoveFinished", "Shoot", "Save", "IsMirrored",
                             "ExplosiveSpeedMlp"})
        EXPECT_TRUE(a->HasParameter(name)) << name;
    a->Advance(0.1f);
    // The trailing space is part of the authored state name; lookups without it would not match.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Standing ");
    a->SetTrigger("Action");
    // While a blend runs, the old state is still the current one, so the run has to outlast the
    // blend before the name is checked.
    Run(*a, 0.5f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Aim");
    a->SetTrigger("Shoot");
    Run(*a, 0.2f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Shoot");
    // Fired one after another without a reset, so each transition must be open from wherever the
    // one before left the animator.
    for (const char* trigger : {"Dance", "Save", "ExplosiveAction"}) {
        a->SetTrigger(trigger);
        Run(*a, 0.5f);
        // The state is named like its trigger except for ExplosiveAction, which leads to
        // ExplosiveRun. Comparing with a std::string compares the text and not the pointers.
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, trigger == std::string("ExplosiveAction") ? "ExplosiveRun" : trigger);
    }
    for (const char* name : {"Crouch", "Ready", "Charge", "Kick", "Execution"}) {
        // Play shows in the state info at once, without an advance in between.
        a->Play(name, 0, 0.0f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, name);
    }
    ExpectNoWarnings();
}

TEST_F(ContentTest, SoldierKickCallsOnKickHitThenOnKickCompletedAndRunMovesTheRoot) {
    GameObject* soldier = Skeleton("Characters/ToySoldier/ToySoldier");
    Animator* a = Animate(*soldier, "Characters/ToySoldier/Controller");
    auto* methods = soldier->AddComponent<MethodLog>();
    a->Play("Kick", 0, 0.0f);
    Run(*a, 1.0f);
    EXPECT_EQ(methods->calls, (std::vector<std::string>{"OnKickHit", "OnKickCompleted"}));
    // Root motion is off by default, so the kick left the soldier in place and the 3.5 along z
    // come from one second of Charge alone.
    a->ApplyRootMotion = true;
    a->Play("Charge", 0, 0.0f);
    Run(*a, 1.0f);
    EXPECT_NEAR(soldier->transform().position().z, 3.5f, 0.05f);
}

TEST_F(ContentTest, ExecutionPairAndHostageOverride) {
    GameObject* player = Skeleton("Characters/ToySoldier/ToySoldier");
    Animator* a = Animate(*player, "Characters/ToySoldier/ExecutionController");
    auto* methods = player->AddComponent<MethodLog>();
    a->Play("Execution", 0, 0.0f);
    // 200 steps are about 3.3 s, long enough for the last event. Only the first and last of the
    // eight calls are checked by name.
    for (int i = 0; i < 200; ++i) a->Advance(1.0f / 60);
    EXPECT_EQ(methods->calls.front(), "OnExecutionSlowMoIn");
    EXPECT_EQ(methods->calls.back(), "OnExecutionFinished");
    EXPECT_EQ(methods->calls.size(), 8u);
    // The enemy's side plays in the slot the game swaps.
    auto enemy = resources().LoadAsset<AnimatorController>("Characters/ToySoldier/Controller");
    // A state that is not found gives a negative index, so this is checked before the index is
    // used.
    int execution = enemy->FindState(0, "Execution");
    ASSERT_GE(execution, 0);
    // Overrides are keyed by clip name and not by state name, so renaming this clip would break
    // the swap.
    EXPECT_EQ(enemy->ClipOf(0, execution)->ClipName(), "Execution2_PlayerB");
    auto hostage = resources().LoadAsset<AnimatorOverrideController>("Characters/ToySoldier/HostageOverride");
    ASSERT_NE(hostage, nullptr);
    // The index comes from the enemy's controller but is used on the override, so both must have
    // the same state layout.
    EXPECT_EQ(hostage->ClipOf(0, enemy->FindState(0, "Standing "))->ClipName(), "HandsUp");
}

TEST_F(ContentTest, WeaponControllersFollowTheWeaponContract) {
    for (const char* kind : WeaponKinds) {
        SCOPED_TRACE(kind);
        GameObject* weapon = Skeleton(std::string("Weapons/") + kind + "/" + kind);
        ASSERT_NE(weapon->FindChild("Rig/Model/Muzzle"), nullptr);
        Animator* a = Animate(*weapon, std::string("Weapons/") + kind + "/Controller");
        std::vector<std::string> triggers;
        for (const auto& p : a->Parameters())
            if (p.Type == AnimatorControllerParameterType::Trigger) triggers.push_back(p.Name);
        // Compares the whole list, so an extra trigger or a different order in the file fails too.
        EXPECT_EQ(triggers, (std::vector<std::string>{"Inspect", "Show", "Hide"}));
        EXPECT_TRUE(a->HasParameter("FireSpeed"));
        EXPECT_TRUE(a->HasParameter("ShowSpeed"));
        // Fire plays at its speed float and returns to idle.
        a->SetFloat("FireSpeed", 2.0f);
        a->Play("Fire", 0, 0.0f);
        a->Advance(0.01f);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).speed, 2.0f, 1e-6f);
        for (int i = 0; i < 60; ++i) a->Advance(1.0f / 60);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
        // Hide holds at its end; Show from there comes back.
        a->SetTrigger("Hide");
        // A full second, after which Hide is still current with its normalized time at 1: it has
        // no way out on its own.
        for (int i = 0; i < 60; ++i) a->Advance(1.0f / 60);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Hide");
        EXPECT_TRUE(Mathf::Approximately(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f));
        EXPECT_LT(weapon->FindChild("Rig")->transform().localPosition().y, -0.3f);
        a->SetTrigger("Show");
        for (int i = 0; i < 60; ++i) a->Advance(1.0f / 60);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
        // Inspect carries its state behaviour asset.
        const auto* sm = a->Controller->StateMachine();
        int inspect = sm->FindState(0, "Inspect");
        ASSERT_GE(inspect, 0);
        // Compares the authored path and not a loaded behaviour, because the game's behaviour
        // types are unknown here.
        EXPECT_EQ(sm->Layers[0].States[size_t(inspect)].Behaviours,
                  (std::vector<std::string>{"Weapons/Common/States/Inspect"}));
        a->SetTrigger("Inspect");
        a->Advance(0.1f);
        // After 0.1 s the blend is still running, so Inspect is the next state and not yet the
        // current one.
        EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "Inspect");
    }
}

TEST_F(ContentTest, KickLegKicksWithItsTwoEvents) {
    GameObject* leg = Skeleton("Player/KickLeg/KickLeg");
    Animator* a = Animate(*leg, "Player/KickLeg/Controller");
    auto* methods = leg->AddComponent<MethodLog>();
    a->Play("Kick", 0, 0.0f);
    // Steps of 1/30 s instead of the 1/60 s used above; the events must still fire once each and
    // in order.
    for (int i = 0; i < 30; ++i) a->Advance(1.0f / 30);
    EXPECT_EQ(methods->calls, (std::vector<std::string>{"OnKickHit", "OnKickCompleted"}));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
    ExpectNoWarnings();
}

}  // namespace
}  // namespace AnimTests
