#pragma once
// An animator controller: parameters, and layers of named states, each playing a clip at a
// speed, joined by transitions with conditions, exit times and blend durations. Authored as
// a data asset; clips and state behaviours are named by resource path and resolved on first
// use, so a missing one costs that state its motion (with one warning), not the controller.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace Engine {

class AnimationClip;

enum class AnimatorControllerParameterType : int { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : int { If, IfNot, Greater, Less, Equals, NotEqual };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::AnimatorControllerParameterType, "Float", "Int", "Bool", "Trigger");
RAILSHOT_ENUM_NAMES(Engine::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual");

namespace Engine {

struct AnimatorControllerParameter {
    std::string Name;
    AnimatorControllerParameterType Type = AnimatorControllerParameterType::Float;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
    void Visit(FieldVisitor& v) {
        v("Name", Name);
        v("Type", Type);
        v("DefaultFloat", DefaultFloat);
        v("DefaultInt", DefaultInt);
        v("DefaultBool", DefaultBool);
    }
};

/// If / IfNot test a bool or trigger; Greater, Less, Equals, NotEqual compare a float or int.
struct AnimatorCondition {
    std::string Parameter;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0;
    void Visit(FieldVisitor& v) {
        v("Parameter", Parameter);
        v("Mode", Mode);
        v("Threshold", Threshold);
    }
};

/// Taken when every condition holds and, with HasExitTime, once the source state reaches
/// ExitTime (normalized; below 1 on a looping state: that point of every loop). A transition
/// needs a condition or an exit time. The destination starts at Offset (normalized) and
/// blends in over Duration seconds. Triggers among the conditions are consumed.
struct AnimatorTransition {
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;
    float Duration = 0.1f;
    float Offset = 0;
    bool CanTransitionToSelf = false;  // any-state transitions only
    void Visit(FieldVisitor& v) {
        v("To", To);
        v("Conditions", Conditions);
        v("HasExitTime", HasExitTime);
        v("ExitTime", ExitTime);
        v("Duration", Duration);
        v("Offset", Offset);
        v("CanTransitionToSelf", CanTransitionToSelf);
    }
};

struct AnimatorState {
    std::string Name;
    std::string Clip;                     // resource path of an AnimationClip
    float Speed = 1;
    std::string SpeedParameter;           // a float multiplying Speed, or empty
    std::string MirrorParameter;          // a bool: mirror the clip left to right while set
    bool Mirror = false;
    std::vector<AnimatorTransition> Transitions;
    std::vector<std::string> Behaviours;  // resource paths of StateMachineBehaviour assets

    /// Set in code instead of the paths above (controllers built by code and tests).
    std::shared_ptr<AnimationClip> ClipAsset;
    std::vector<std::shared_ptr<StateMachineBehaviour>> BehaviourAssets;

    void Visit(FieldVisitor& v) {
        v("Name", Name);
        v("Clip", Clip);
        v("Speed", Speed);
        v("SpeedParameter", SpeedParameter);
        v("MirrorParameter", MirrorParameter);
        v("Mirror", Mirror);
        v("Transitions", Transitions);
        v("Behaviours", Behaviours);
    }
};

struct AnimatorLayer {
    std::string Name;
    float Weight = 1;                  // layer 0 always counts fully
    std::vector<std::string> Mask;     // bone paths (with everything below them) this layer may move; empty: all
    std::string DefaultState;          // empty: the first state
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> AnyState;
    void Visit(FieldVisitor& v) {
        v("Name", Name);
        v("Weight", Weight);
        v("Mask", Mask);
        v("DefaultState", DefaultState);
        v("States", States);
        v("AnyState", AnyState);
    }
};

class AnimatorController final : public RuntimeAnimatorController {
    RAILSHOT_TYPE(AnimatorController, "Engine.AnimatorController")

public:
    std::vector<AnimatorControllerParameter> Parameters;
    std::vector<AnimatorLayer> Layers;

    void Visit(FieldVisitor& v) override;

    const AnimatorController* StateMachine() const override { return this; }
    std::shared_ptr<AnimationClip> ClipOf(int layer, int state) const override;

    // ---- resolved form, built on first use -------------------------------------------------
    struct ResolvedCondition {
        int parameter;  // index into Parameters
        AnimatorConditionMode mode;
        float threshold;
    };
    struct ResolvedTransition {
        const AnimatorTransition* source;
        int to;  // state index in the layer
        std::vector<ResolvedCondition> conditions;
    };
    struct ResolvedState {
        std::shared_ptr<AnimationClip> clip;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
        std::vector<ResolvedTransition> transitions;
        int speedParameter = -1;
        int mirrorParameter = -1;
    };
    struct ResolvedLayer {
        std::vector<ResolvedState> states;
        std::vector<ResolvedTransition> anyState;
        int defaultState = -1;
    };

    /// Resolves clips, behaviours, state and parameter names, warning once for each that
    /// does not resolve. Runs once, on first use (after loading).
    void Prepare() const;
    const std::vector<ResolvedLayer>& Resolved() const;
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

private:
    ResolvedTransition ResolveTransition(const AnimatorLayer& layer, const AnimatorTransition& t,
                                         std::string_view from) const;
    ResolvedState ResolveState(const AnimatorLayer& layer, const AnimatorState& state) const;

    mutable bool prepared = false;
    mutable std::vector<ResolvedLayer> resolved;
};

}  // namespace Engine
