/*
 * Turns a controller's authored names into indices and loaded assets, so that playback can work
 * with numbers instead of strings. The first call to Resolved() or ClipOf() runs Prepare(), which
 * walks the layers, resolves their states and transitions, and keeps the result until Visit()
 * marks it stale. Broken references don't stop this: each is logged, then dropped or replaced by a
 * default.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/anim/AnimationClip.h"

namespace Engine {
namespace {

std::string Describe(const AnimatorController& c) { return c.Path().empty() ? std::string("(made in code)") : c.Path(); }

template <typename T>
std::shared_ptr<T> LoadFromResources(const std::string& path) {
    // Without a current runtime there are no resources to ask, so a path then gives null just as
    // an empty one does.
    if (path.empty() || !Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().GetResources().LoadAsset<T>(path, false);
}

bool IsNumeric(AnimatorControllerParameterType t) {
    return t == AnimatorControllerParameterType::Float || t == AnimatorControllerParameterType::Int;
}

}  // namespace

void AnimatorController::Visit(FieldVisitor& v) {
    v("Parameters", Parameters);
    v("Layers", Layers);
    // The visitor may have rewritten the lists, and resolved entries hold indices and pointers
    // into them. Code that edits Layers or Parameters directly doesn't reset this flag.
    prepared = false;
}

// Names must match exactly; with duplicates the first one wins.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= int(Layers.size())) return -1;
    const auto& states = Layers[size_t(layer)].States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == name) return int(i);
    return -1;
}

AnimatorController::ResolvedTransition AnimatorController::ResolveTransition(const AnimatorLayer& layer,
                                                                             const AnimatorTransition& t,
                                                                             std::string_view from) const {
    ResolvedTransition r{&t, -1, {}};
    // The index comes from the element's address, so `layer` must be a reference into Layers
    // itself, not a copy.
    int layerIndex = int(&layer - Layers.data());
    r.to = FindState(layerIndex, t.To);
    // A target of -1 tells the callers to leave the transition out.
    if (r.to < 0) {
        Log::Warning("animator controller {}: the transition from '{}' names a missing state '{}'; it is ignored",
                     Describe(*this), from, t.To);
        return r;
    }
    if (t.Conditions.empty() && !t.HasExitTime) {
        Log::Warning("animator controller {}: the transition from '{}' to '{}' has neither a condition nor an exit "
                     "time; it is ignored", Describe(*this), from, t.To);
        r.to = -1;
        return r;
    }
    for (const AnimatorCondition& c : t.Conditions) {
        int p = FindParameter(c.Parameter);
        bool flagMode = c.Mode == AnimatorConditionMode::If || c.Mode == AnimatorConditionMode::IfNot;
        // Rejects a mode and type that don't fit. If on a Float gives true == true and is refused;
        // If on a Bool gives true == false and passes. The p < 0 test must come first, as it
        // guards the index.
        if (p < 0 || flagMode == IsNumeric(Parameters[size_t(p)].Type)) {
            Log::Warning("animator controller {}: the transition from '{}' to '{}' tests {} parameter '{}'; it is "
                         "ignored", Describe(*this), from, t.To, p < 0 ? "a missing" : "an unsuitable", c.Parameter);
            r.to = -1;
            return r;
        }
        r.conditions.push_back({p, c.Mode, c.Threshold});
    }
    return r;
}

AnimatorController::ResolvedState AnimatorController::ResolveState(const AnimatorLayer& layer,
                                                                   const AnimatorState& state) const {
    ResolvedState r;
    // A clip assigned directly wins over the path. A state with neither is valid and gets no
    // warning.
    r.clip = state.ClipAsset ? state.ClipAsset : LoadFromResources<AnimationClip>(state.Clip);
    if (!r.clip && !state.Clip.empty())
        Log::Warning("animator controller {}: state '{}' names a missing clip '{}'; it plays no motion",
                     Describe(*this), state.Name, state.Clip);
    // Directly assigned behaviours come first, then the loaded ones in authored order.
    r.behaviours = state.BehaviourAssets;
    for (const std::string& path : state.Behaviours) {
        if (auto b = LoadFromResources<StateMachineBehaviour>(path)) r.behaviours.push_back(std::move(b));
        else
            Log::Warning("animator controller {}: state '{}' names a state behaviour '{}' that could not be loaded; "
                         "it is skipped", Describe(*this), state.Name, path);
    }
    // Returns -1 both for an unnamed parameter and for an unusable one, but warns only about the
    // latter. The type must match exactly: an Int can't drive the speed.
    auto resolveFloat = [&](const std::string& name, AnimatorControllerParameterType type, const char* what) {
        if (name.empty()) return -1;
        int p = FindParameter(name);
        if (p >= 0 && Parameters[size_t(p)].Type == type) return p;
        Log::Warning("animator controller {}: state '{}' names a missing {} parameter '{}'", Describe(*this),
                     state.Name, what, name);
        return -1;
    };
    r.speedParameter = resolveFloat(state.SpeedParameter, AnimatorControllerParameterType::Float, "float");
    r.mirrorParameter = resolveFloat(state.MirrorParameter, AnimatorControllerParameterType::Bool, "bool");
    for (const AnimatorTransition& t : state.Transitions) {
        ResolvedTransition rt = ResolveTransition(layer, t, state.Name);
        // Authored order is kept but positions may shift: if the second of three is dropped, the
        // third ends up at index 1.
        if (rt.to >= 0) r.transitions.push_back(std::move(rt));
    }
    return r;
}

void AnimatorController::Prepare() const {
    if (prepared) return;
    prepared = true;
    resolved.clear();
    for (const AnimatorLayer& layer : Layers) {
        ResolvedLayer rl;
        // Each state is kept, even without a clip, so that resolved indices agree with those from
        // FindState.
        for (const AnimatorState& state : layer.States) rl.states.push_back(ResolveState(layer, state));
        for (const AnimatorTransition& t : layer.AnyState) {
            ResolvedTransition rt = ResolveTransition(layer, t, "any state");
            if (rt.to >= 0) rl.anyState.push_back(std::move(rt));
        }
        int layerIndex = int(&layer - Layers.data());
        // No name means state 0, or -1 in a layer without states. A name that isn't found also
        // falls back to 0 below, with a warning, provided the layer has states.
        rl.defaultState = layer.DefaultState.empty() ? (layer.States.empty() ? -1 : 0)
                                                     : FindState(layerIndex, layer.DefaultState);
        if (rl.defaultState < 0 && !layer.States.empty()) {
            Log::Warning("animator controller {}: layer '{}' names a missing default state '{}'; the first state is "
                         "used", Describe(*this), layer.Name, layer.DefaultState);
            rl.defaultState = 0;
        }
        resolved.push_back(std::move(rl));
    }
}

// The reference's contents are rebuilt by the first call after a Visit(), so don't hold on to
// elements across one.
const std::vector<AnimatorController::ResolvedLayer>& AnimatorController::Resolved() const {
    Prepare();
    return resolved;
}

// Null means either an index out of range or a state without a clip.
std::shared_ptr<AnimationClip> AnimatorController::ClipOf(int layer, int state) const {
    const auto& layers = Resolved();
    if (layer < 0 || layer >= int(layers.size()) || state < 0 || state >= int(layers[size_t(layer)].states.size()))
        return nullptr;
    return layers[size_t(layer)].states[size_t(state)].clip;
}

}  // namespace Engine
