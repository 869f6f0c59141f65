/*
 * Plain structs for clips, states, transitions and parameters are filled in by free functions, and
 * the fixture turns a finished controller into a live rig. A test assembles a controller from
 * these parts, hands it to MakeRig, drives the returned animator and reads the pose back through
 * BoneX. The rig and bone pointers refer to the latest rig, so a test that makes two must keep its
 * own pointer to the first.
 */
#pragma once
// Builds small rigs, clips and controllers in code for animator tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/RuntimeFixture.h"

namespace AnimTests {

using namespace Engine;

/// A clip moving bone `path` along x from 0 to `distance` over `length` seconds.
inline std::shared_ptr<AnimationClip> SlideClip(std::string name, float length, bool loop, std::string path = "Bone",
                                                float distance = 1.0f) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Name = std::move(name);
    clip->Length = length;
    clip->Loop = loop;
    // Each key is time, x, y, z: with a length of 2 and a distance of 1, x is 0.5 after 1 s.
    clip->Curves.push_back({std::move(path), {{0, 0, 0, 0}, {length, distance, 0, 0}}, {}, {}});
    return clip;
}

inline AnimatorState State(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f) {
    AnimatorState s;
    s.Name = std::move(name);
    s.ClipAsset = std::move(clip);
    s.Speed = speed;
    return s;
}

inline AnimatorTransition Transition(std::string to, std::vector<AnimatorCondition> conditions = {},
                                     bool hasExitTime = false, float exitTime = 1.0f, float duration = 0.0f) {
    AnimatorTransition t;
    t.To = std::move(to);
    t.Conditions = std::move(conditions);
    t.HasExitTime = hasExitTime;
    t.ExitTime = exitTime;
    t.Duration = duration;
    return t;
}

inline AnimatorControllerParameter Parameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.Name = std::move(name);
    p.Type = type;
    return p;
}

class AnimatorFixture : public Railshot::Testing::RuntimeFixture {
protected:
    /// An object "Rig" with a child "Bone" and an animator playing `controller`.
    Animator* MakeRig(std::shared_ptr<RuntimeAnimatorController> controller) {
        rig = Create("Rig");
        bone = Create("Bone");
        // The child's name matches the default curve path of SlideClip, so default clips move this
        // object.
        bone->SetParent(rig, false);
        Animator* animator = rig->AddComponent<Animator>();
        animator->Controller = std::move(controller);
        return animator;
    }

    float BoneX() const { return bone->transform().localPosition().x; }

    GameObject* rig = nullptr;
    GameObject* bone = nullptr;
};

}  // namespace AnimTests
