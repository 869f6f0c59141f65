#pragma once
// Plays an animator controller on its object: parameters, one state machine per layer,
// crossfades, the pose written to the bones, clip events, state behaviours and root motion.
// The animation system advances it after Update every frame while it is enabled (a ragdoll
// turns it off); Advance() moves it at once. Play() switches state at once; behaviours hear
// of switches made by Play during the next advance.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/HumanBodyBones.h"

namespace Engine {

enum class AnimatorUpdateMode : int { Normal, UnscaledTime };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::AnimatorUpdateMode, "Normal", "UnscaledTime");

namespace Engine {

class AnimationClip;
struct AnimationEvent;

class Animator final : public Component {
    RAILSHOT_TYPE(Animator, "Engine.Animator")

public:
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    /// A displacement and turn of the root, in the root's own axes.
    struct Motion {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };

    // Authored.
    std::shared_ptr<RuntimeAnimatorController> Controller;
    std::shared_ptr<Avatar> AvatarAsset;
    bool ApplyRootMotion = false;
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
    float Speed = 1;  // 0 freezes

    Animator();
    ~Animator() override;
    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Replaces the controller (or an override of it) and rebinds.
    void SetController(std::shared_ptr<RuntimeAnimatorController> controller);
    void SetAvatar(std::shared_ptr<Avatar> avatar);
    /// Binds the bones again and starts over: default states, default parameter values.
    void Rebind();

    /// Switches `layer` (-1: the first layer with such a state) to `state` at `normalizedTime`
    /// (KeepTime: carry on when already in that state, else start at 0). Cancels a
    /// transition. An unknown state changes nothing (one warning).
    void Play(std::string_view state, int layer = -1, float normalizedTime = KeepTime);
    /// Advances by `seconds` (times Speed) at once: states, transitions, pose, root motion,
    /// behaviours and events.
    void Advance(float seconds);

    // Parameters. Unknown names and wrong types are ignored (one warning each).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also a trigger's pending state
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    /// The controller's parameters in authored order (empty without a controller).
    const std::vector<AnimatorControllerParameter>& Parameters() const;

    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state being blended in; empty name when not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Humanoid rigs.
    bool IsHuman() const { return AvatarAsset && AvatarAsset->IsHuman(); }
    /// The transform playing a bone kind, or null (no avatar, unmapped, missing). Valid for the call.
    Transform* GetBoneTransform(HumanBodyBones bone) const;

    // Root motion of the last advance, in world space.
    Vector3 DeltaPosition() const { return deltaPosition; }
    Quaternion DeltaRotation() const { return deltaRotation; }
    /// Moves the object by the last advance's root motion.
    void ApplyBuiltinRootMotion();

    /// The event being dispatched (its parameters), or null outside an event call.
    const AnimationEvent* CurrentEvent() const { return currentEvent; }
    /// This animator's copy of a behaviour of type T on any state, or null.
    template <typename T>
    T* GetBehaviour() const;
    /// This animator's copies of the behaviours of a state.
    const std::vector<std::unique_ptr<StateMachineBehaviour>>& BehavioursOf(int layer, int state) const;

    size_t BoneCount() const { return pose.BoneCount(); }

private:
    struct StatePlayback {
        int state = -1;
        float time = 0;       // seconds into the state, not wrapped by loops
        bool fresh = true;    // nothing sampled yet: events at the start time fire
    };
    struct LayerPlayback {
        StatePlayback current, next;
        float transitionElapsed = 0, transitionDuration = 0;
        float weight = 1;
        bool InTransition() const { return next.state >= 0; }
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct BoundState {
        std::shared_ptr<AnimationClip> clip;
        int binding = -1;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };
    enum class Notice { Enter, Exit };
    struct PendingNotice {
        Notice kind;
        int layer;
        int state;
    };
    struct FiredEvent {
        int layer;
        int state;
        const AnimationEvent* event;
    };

    using BehaviourHook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);

    void EnsureBound();
    void Bind();
    int ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const;
    const AnimatorController* StateMachine() const;
    const BoundState* Bound(int layer, int state) const;

    float StateSpeed(int layer, int state) const;
    float ClipLength(int layer, int state) const;
    bool Loops(int layer, int state) const;
    bool IsMirrored(int layer, int state) const;
    float Normalized(int layer, const StatePlayback& s) const;
    AnimatorStateInfo InfoOf(int layer, const StatePlayback& s) const;
    AnimatorStateInfo InfoOfState(int layer, int state) const;

    void AdvanceState(int layer, StatePlayback& s, float dt, std::vector<FiredEvent>& fired);
    void StepLayer(int layer, float dt, std::vector<FiredEvent>& fired, Motion* motion);
    void AccumulateRootMotion(int layer, const StatePlayback& before, const StatePlayback& after, float weight,
                              Motion& motion) const;
    bool ConditionsHold(const AnimatorController::ResolvedTransition& t) const;
    bool ExitTimeReached(int layer, const AnimatorTransition& t, float previousTime, const StatePlayback& s) const;
    bool TryTransitions(int layer, float previousTime);
    void StartTransition(int layer, const AnimatorController::ResolvedTransition& t);
    void EvaluatePose();

    // Callbacks into game code; each returns false when the animator died or was rebound.
    bool DeliverRootMotion(const Ref<Animator>& self);
    bool CallBehaviours(int layer, int state, BehaviourHook hook, const Ref<Animator>& self, uint64_t generation);
    bool FlushNotices(const Ref<Animator>& self, uint64_t generation);
    bool RunStateUpdates(const Ref<Animator>& self, uint64_t generation);
    bool DispatchEvents(const std::vector<FiredEvent>& fired, const Ref<Animator>& self, uint64_t generation);

    std::shared_ptr<RuntimeAnimatorController> boundController;
    std::shared_ptr<Avatar> boundAvatar;
    bool bound = false;
    uint64_t bindGeneration = 0;
    mutable std::vector<Ref<Transform>> bones;  // by HumanBodyBones, found on first lookup
    std::vector<ParameterValue> parameters;
    std::vector<LayerPlayback> layers;
    std::vector<std::vector<BoundState>> states;  // per layer, per state
    std::vector<std::unique_ptr<StateMachineBehaviour>> retired;  // behaviours replaced mid-advance
    std::vector<PendingNotice> notices;
    AnimatorPose pose;
    Vector3 deltaPosition{0, 0, 0};
    Quaternion deltaRotation{1, 0, 0, 0};
    const AnimationEvent* currentEvent = nullptr;
    int advanceDepth = 0;
};

template <typename T>
T* Animator::GetBehaviour() const {
    const_cast<Animator*>(this)->EnsureBound();
    for (const auto& layer : states)
        for (const BoundState& s : layer)
            for (const auto& b : s.behaviours)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

}  // namespace Engine
