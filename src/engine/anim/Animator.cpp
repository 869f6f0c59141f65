/*
 * Plays a controller's state machine on a game object: Advance steps the layers, blends their
 * clips into a pose and reports what happened to behaviours and components. Bind builds the
 * per-animator playback data from the controller, and EnsureBound repeats that when the controller
 * or avatar was exchanged. State changes are queued as notices and animation events are collected
 * while stepping, so callbacks run outside the stepping code. Since a callback may rebind or
 * destroy the animator, the delivery methods return false to stop, judging by a Ref to the
 * animator and the bind generation.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RootMotionReceiver.h"

namespace Engine {
namespace {

/// A clip passed more often than this within one advance fires its events this many times.
constexpr int MaxPassesPerAdvance = 64;

using Motion = Animator::Motion;  // NOLINT

// Appends `next`, which is measured in the frame where `total` ends. The position has to be added
// first, because it turns by the rotation reached so far.
void Then(Motion& total, const Motion& next) {
    total.position += Rotation::Rotate(total.rotation, next.position);
    total.rotation = glm::normalize(total.rotation * next.rotation);
}

// Undoing the rotation at `a` makes the result independent of the way the root already faces in
// the clip, so that pieces can be chained with Then.
Motion Between(const AnimationClip& clip, float a, float b) {
    Quaternion ra = clip.RootRotationAt(a);
    Quaternion inv = Rotation::Inverse(ra);
    return {Rotation::Rotate(inv, clip.RootPositionAt(b) - clip.RootPositionAt(a)),
            glm::normalize(inv * clip.RootRotationAt(b))};
}

/// The root's motion from clip time t0 to t1 (unwrapped: loops count), in the frame at t0.
Motion RootMotionBetween(const AnimationClip& clip, float t0, float t1) {
    float length = clip.length();
    // Without looping nothing lies beyond the ends, so both times are held inside the clip. A zero
    // length is caught here as well, before it is used as a divisor.
    if (!clip.Loop || length <= 0) {
        return Between(clip, Mathf::Clamp(t0, 0, length), Mathf::Clamp(t1, 0, length));
    }
    // For a 2 s loop going from 1.5 to 4.5, n0 is 0, n1 is 2, f0 is 1.5 and f1 is 0.5. The result
    // chains 1.5 to 2, one full cycle, and 0 to 0.5.
    float n0 = std::floor(t0 / length), n1 = std::floor(t1 / length);
    float f0 = t0 - n0 * length, f1 = t1 - n1 * length;
    if (n0 == n1) return Between(clip, f0, f1);
    Motion total;
    Then(total, Between(clip, f0, length));
    Motion cycle = Between(clip, 0, length);
    int full = std::min(int(n1 - n0) - 1, MaxPassesPerAdvance);
    for (int i = 0; i < full; ++i) Then(total, cycle);
    Then(total, Between(clip, 0, f1));
    return total;
}

std::string ControllerName(const RuntimeAnimatorController* c) {
    return c && !c->Path().empty() ? c->Path() : std::string("(made in code)");
}

/// Tells controllers apart in warning keys, also those made in code.
std::string ControllerKey(const RuntimeAnimatorController* c) {
    // The address keeps controllers without a path apart, although the message names them all
    // "(made in code)".
    return c && !c->Path().empty() ? c->Path() : fmt::format("{}", static_cast<const void*>(c));
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("Controller", Controller);
    v("Avatar", AvatarAsset);
    v("ApplyRootMotion", ApplyRootMotion);
    v("UpdateMode", UpdateMode);
    v("Speed", Speed);
}

void Animator::OnEnable() { AnimationSystem::Current().Add(*this); }

void Animator::OnDisable() {
    // FindService rather than Current, so that disabling an animator does not create the system
    // just to leave it.
    if (auto* system = Runtime::Current().FindService<AnimationSystem>()) system->Remove(*this);
}

// ---- binding ---------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
    Controller = std::move(controller);
    Rebind();
}

void Animator::SetAvatar(std::shared_ptr<Avatar> avatar) {
    AvatarAsset = std::move(avatar);
    Rebind();
}

void Animator::Rebind() { Bind(); }

// Controller and AvatarAsset can be assigned without a setter; comparing them with the bound
// copies picks that up at the next use. Const queries call this too, through a const_cast, because
// they may be the first use.
void Animator::EnsureBound() {
    if (!bound || boundController != Controller || boundAvatar != AvatarAsset) Bind();
}

const AnimatorController* Animator::StateMachine() const {
    return boundController ? boundController->StateMachine() : nullptr;
}

// Restarts playback from nothing: parameters return to their defaults, layers to their default
// states, and undelivered notices are dropped. The tables built here run parallel to the
// controller's Layers, States and Parameters, so an index into one is valid for the other. Without
// a state machine they stay empty.
void Animator::Bind() {
    bound = true;
    // Tells delivery loops further up the call stack that the states they were walking have been
    // replaced.
    ++bindGeneration;
    boundController = Controller;
    boundAvatar = AvatarAsset;
    // A rebind may come from inside a behaviour's own hook, and that object has to outlive the
    // call. During an Advance the behaviours are therefore parked in `retired` until the outermost
    // Advance ends; at other times states.clear() destroys them.
    for (auto& layer : states)
        for (BoundState& s : layer)
            for (auto& b : s.behaviours)
                if (advanceDepth > 0) retired.push_back(std::move(b));
    states.clear();
    layers.clear();
    parameters.clear();
    notices.clear();
    deltaPosition = Vec3::Zero;
    deltaRotation = QuatIdentity();
    pose.Reset(AvatarAsset);
    bones.assign(size_t(HumanBodyBones::LastBone), Ref<Transform>());
    const AnimatorController* sm = StateMachine();
    if (!sm) return;
    const auto& resolved = sm->Resolved();
    for (const AnimatorControllerParameter& p : sm->Parameters) parameters.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
    for (size_t l = 0; l < sm->Layers.size(); ++l) {
        LayerPlayback lp;
        // The base layer ignores its authored weight; EvaluatePose treats it as 1 as well.
        lp.weight = l == 0 ? 1.0f : sm->Layers[l].Weight;
        lp.current.state = resolved[l].defaultState;
        layers.push_back(lp);
        std::vector<BoundState> bs(sm->Layers[l].States.size());
        for (size_t s = 0; s < bs.size(); ++s) {
            bs[s].clip = boundController->ClipOf(int(l), int(s));
            if (bs[s].clip) bs[s].binding = pose.Bind(gameObject(), *bs[s].clip);
            // Behaviours are cloned per animator, so objects that play the same controller do not
            // share their fields. A null clone is left out.
            for (const auto& behaviour : resolved[l].states[s].behaviours)
                if (auto copy = behaviour->CloneBehaviour()) bs[s].behaviours.push_back(std::move(copy));
        }
        states.push_back(std::move(bs));
        // Only queued here, so the hook runs from Advance, when the binding is complete. A layer
        // without a default state has nothing to enter.
        if (lp.current.state >= 0) notices.push_back({Notice::Enter, int(l), lp.current.state});
    }
    for (size_t l = 0; l < sm->Layers.size(); ++l) pose.SetLayerMask(l, sm->Layers[l].Mask);
}

// Null for an index outside the tables, including the -1 of an empty slot, so callers test the
// pointer instead of the range.
const Animator::BoundState* Animator::Bound(int layer, int state) const {
    if (layer < 0 || layer >= int(states.size()) || state < 0 || state >= int(states[size_t(layer)].size()))
        return nullptr;
    return &states[size_t(layer)][size_t(state)];
}

const std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(int layer, int state) const {
    const_cast<Animator*>(this)->EnsureBound();
    static const std::vector<std::unique_ptr<StateMachineBehaviour>> none;
    const BoundState* b = Bound(layer, state);
    return b ? b->behaviours : none;
}

// ---- parameters ------------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    const_cast<Animator*>(this)->EnsureBound();
    static const std::vector<AnimatorControllerParameter> none;
    const AnimatorController* sm = StateMachine();
    return sm ? sm->Parameters : none;
}

// The returned index also fits `parameters`, which Bind fills in the same order. A Trigger passes
// as a Bool, so SetBool and GetBool work on it, but a Bool does not pass as a Trigger. An unknown
// name or wrong type warns once per controller and name and gives -1, on which setters do nothing
// and getters return zero or false.
int Animator::ParameterIndex(std::string_view name, AnimatorControllerParameterType type) const {
    const_cast<Animator*>(this)->EnsureBound();
    const AnimatorController* sm = StateMachine();
    int index = sm ? sm->FindParameter(name) : -1;
    auto actual = index >= 0 ? sm->Parameters[size_t(index)].Type : type;
    bool fits = actual == type || (type == AnimatorControllerParameterType::Bool &&
                                   actual == AnimatorControllerParameterType::Trigger);
    if (index >= 0 && fits) return index;
    if (Runtime::HasCurrent())
        AnimationSystem::Current().WarnOnce(
            fmt::format("parameter:{}:{}", ControllerKey(boundController.get()), name),
            fmt::format("animator on '{}': controller {} has no {} parameter '{}'", gameObject().Name(),
                        ControllerName(boundController.get()), EnumName(type), name));
    return -1;
}

// The flag stays raised across frames until StartTransition uses it up or it is lowered by hand.
void Animator::SetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger); i >= 0) parameters[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger); i >= 0) parameters[size_t(i)].b = false;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Float); i >= 0) parameters[size_t(i)].f = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Bool); i >= 0) parameters[size_t(i)].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Int); i >= 0) parameters[size_t(i)].i = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorControllerParameterType::Float);
    return i >= 0 ? parameters[size_t(i)].f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorControllerParameterType::Bool);
    return i >= 0 && parameters[size_t(i)].b;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorControllerParameterType::Int);
    return i >= 0 ? parameters[size_t(i)].i : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    const_cast<Animator*>(this)->EnsureBound();
    const AnimatorController* sm = StateMachine();
    return sm && sm->FindParameter(name) >= 0;
}

// ---- layers and state information ------------------------------------------------------------

int Animator::LayerCount() const {
    const_cast<Animator*>(this)->EnsureBound();
    return int(layers.size());
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers[size_t(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is excluded, as its weight is fixed at 1.
    if (layer > 0 && layer < LayerCount()) layers[size_t(layer)].weight = Mathf::Clamp01(weight);
}

float Animator::ClipLength(int layer, int state) const {
    const BoundState* b = Bound(layer, state);
    // A state without a clip lasts one second.
    return b && b->clip ? b->clip->length() : 1.0f;
}

// A clip of zero length does not count as looping, which is why AdvanceState can divide by the
// length in its looping branch.
bool Animator::Loops(int layer, int state) const {
    const BoundState* b = Bound(layer, state);
    return b && b->clip && b->clip->Loop && b->clip->length() > 0;
}

float Animator::StateSpeed(int layer, int state) const {
    const AnimatorController* sm = StateMachine();
    if (!sm || state < 0) return 1.0f;
    float speed = sm->Layers[size_t(layer)].States[size_t(state)].Speed;
    int p = sm->Resolved()[size_t(layer)].states[size_t(state)].speedParameter;
    // The parameter scales the authored speed: 1.5 with a parameter of 2 plays at 3. A negative
    // product runs the state backwards.
    return p >= 0 ? speed * parameters[size_t(p)].f : speed;
}

bool Animator::IsMirrored(int layer, int state) const {
    const AnimatorController* sm = StateMachine();
    int p = sm->Resolved()[size_t(layer)].states[size_t(state)].mirrorParameter;
    // The parameter replaces the authored Mirror flag rather than combining with it. Callers must
    // pass a valid state of a bound state machine, as nothing is checked here.
    return p >= 0 ? parameters[size_t(p)].b : sm->Layers[size_t(layer)].States[size_t(state)].Mirror;
}

float Animator::Normalized(int layer, const StatePlayback& s) const {
    float length = ClipLength(layer, s.state);
    // Not wrapped, so 2.5 on a looping state means halfway through the third pass. A clip without
    // length counts as finished.
    return length > 0 ? s.time / length : 1.0f;
}

AnimatorStateInfo Animator::InfoOf(int layer, const StatePlayback& s) const {
    AnimatorStateInfo info;
    const AnimatorController* sm = StateMachine();
    if (!sm || s.state < 0) return info;
    info.name = sm->Layers[size_t(layer)].States[size_t(s.state)].Name;
    info.normalizedTime = Normalized(layer, s);
    info.length = ClipLength(layer, s.state);
    info.speed = StateSpeed(layer, s.state);
    info.loop = Loops(layer, s.state);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return InfoOf(layer, layers[size_t(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return InfoOf(layer, layers[size_t(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers[size_t(layer)].InTransition();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const_cast<Animator*>(this)->EnsureBound();
    if (!IsHuman() || bone >= HumanBodyBones::LastBone) return nullptr;
    Ref<Transform>& cached = bones[size_t(bone)];
    // The Ref reads as null once the bone's object is gone, and the path is then searched again.
    // Bind empties this cache.
    if (Transform* t = cached.Get()) return t;
    const std::string* path = AvatarAsset->PathOf(bone);
    if (!path) return nullptr;
    GameObject* found = path->empty() ? &gameObject() : gameObject().FindChild(*path);
    cached = found ? &found->transform() : nullptr;
    return cached.Get();
}

// ---- playing ---------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureBound();
    const AnimatorController* sm = StateMachine();
    int found = -1;
    if (sm) {
        // A negative layer searches from layer 0 upwards and takes the first one that has the
        // state. A given layer is searched alone, since the break below ends the loop after it.
        for (int l = layer < 0 ? 0 : layer; l < int(sm->Layers.size()) && found < 0; ++l) {
            found = sm->FindState(l, stateName);
            if (found >= 0) layer = l;
            if (layer >= 0 && found < 0 && l == layer) break;
        }
    }
    if (found < 0) {
        if (Runtime::HasCurrent())
            AnimationSystem::Current().WarnOnce(
                fmt::format("play:{}:{}", ControllerKey(boundController.get()), stateName),
                fmt::format("animator on '{}': Play of unknown state '{}' (controller {})", gameObject().Name(),
                            stateName, ControllerName(boundController.get())));
        return;
    }
    LayerPlayback& lp = layers[size_t(layer)];
    // Negative infinity means keep going: a state already playing, as current or as transition
    // target, carries on at its time without a new Enter, and another one starts at 0. A finite
    // value jumps to that share of the clip, so 0.25 of 2 s is 0.5 s, and re-enters the state even
    // if it is playing.
    bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    StatePlayback target{found, 0.0f, true};
    if (keep && lp.current.state == found) target = lp.current;
    else if (keep && lp.next.state == found) target = lp.next;
    else if (!keep) {
        float length = ClipLength(layer, found);
        target.time = normalizedTime * length;
        if (!Loops(layer, found)) target.time = Mathf::Clamp(target.time, 0, length);
    }
    bool reenter = !keep;
    // Play cuts off both ends of a running transition, so each gets its Exit unless it is the
    // state that carries on. Here the exits are queued before the Enter.
    for (int old : {lp.current.state, lp.next.state})
        if (old >= 0 && (old != found || reenter)) notices.push_back({Notice::Exit, layer, old});
    if (reenter || (lp.current.state != found && lp.next.state != found)) notices.push_back({Notice::Enter, layer, found});
    lp.current = target;
    lp.next = {};
    lp.transitionElapsed = lp.transitionDuration = 0;
}

// The order matters: waiting notices, stepping, pose, root motion, new notices, state updates,
// then events, so callbacks of this step see the finished pose. The && chain ends at the first
// delivery that returns false.
void Animator::Advance(float seconds) {
    EnsureBound();
    if (!StateMachine()) return;
    // Watches for the animator's destruction during callbacks; `this` alone could not tell.
    Ref<Animator> self(this);
    uint64_t generation = bindGeneration;
    ++advanceDepth;
    float dt = seconds * Speed;
    std::vector<FiredEvent> fired;
    Motion motion;
    // Enter and Exit calls left by Bind or Play go out before their states advance. If a hook
    // rebinds, this call does no stepping and the new binding starts with the next one.
    bool ok = FlushNotices(self, generation);
    if (ok) {
        for (int l = 0; l < int(layers.size()); ++l) StepLayer(l, dt, fired, l == 0 ? &motion : nullptr);
        EvaluatePose();
        pose.Write();
        // Layer 0 delivers the motion in the object's own axes; it becomes a world offset by
        // rotation alone, without scale. The rotation delta stays relative to the object.
        deltaPosition = transform().TransformDirection(motion.position);
        deltaRotation = motion.rotation;
        ok = DeliverRootMotion(self) && FlushNotices(self, generation) && RunStateUpdates(self, generation) &&
             DispatchEvents(fired, self, generation);
    }
    // Once a callback has destroyed the animator, its members are gone too, so this test has to
    // precede the counter.
    if (!self) return;
    if (--advanceDepth == 0) retired.clear();
}

void Animator::AdvanceState(int layer, StatePlayback& s, float dt, std::vector<FiredEvent>& fired) {
    const BoundState* b = Bound(layer, s.state);
    const AnimationClip* clip = b ? b->clip.get() : nullptr;
    float previous = s.time;
    s.time += dt * StateSpeed(layer, s.state);
    float length = ClipLength(layer, s.state);
    bool loops = Loops(layer, s.state);
    if (!loops) s.time = Mathf::Clamp(s.time, 0, length);
    bool fresh = s.fresh;
    s.fresh = false;
    // Time that stands still or runs back fires no events. A fresh state goes on even with a zero
    // step, for the events at its very start.
    if (!clip || (s.time <= previous && !fresh)) return;
    const auto& events = clip->SortedEvents();
    if (events.empty()) return;
    // Covers the times after `previous` up to and including the new time, so an event exactly on a
    // frame boundary fires in one step, not in both. A fresh state includes its starting point, or
    // an event at time 0 would be missed on entry.
    auto passes = [&](float t) { return t > previous || (fresh && t >= previous); };
    if (!loops) {
        for (const AnimationEvent& e : events)
            if (passes(e.Time) && e.Time <= s.time) fired.push_back({layer, s.state, &e});
        return;
    }
    // In a loop an event recurs at n * length + Time. With length 2, an event at 0.5 and a step
    // from 1.8 to 2.6, n runs over 0 and 1: 0.5 is already behind, 2.5 fires. For a huge step only
    // the latest passes are kept, which bounds the list.
    float first = std::floor(previous / length), last = std::floor(s.time / length);
    if (last - first > MaxPassesPerAdvance) first = last - MaxPassesPerAdvance;
    for (float n = first; n <= last; ++n)
        for (const AnimationEvent& e : events) {
            float t = n * length + e.Time;
            if (passes(t) && t <= s.time) fired.push_back({layer, s.state, &e});
        }
}

// Advances one layer: the playing state, the transition target if there is one, root motion, the
// end of the transition, and last the search for a new one. `motion` is null for layers above the
// base, which add no root motion.
void Animator::StepLayer(int layer, float dt, std::vector<FiredEvent>& fired, Motion* motion) {
    LayerPlayback& lp = layers[size_t(layer)];
    if (lp.current.state < 0) return;
    // Copies from before the step, needed for the root motion span and for exit times passed in
    // this step.
    StatePlayback before = lp.current, beforeNext = lp.next;
    AdvanceState(layer, lp.current, dt, fired);
    float blend = 0;
    if (lp.InTransition()) {
        AdvanceState(layer, lp.next, dt, fired);
        // Absolute, so a transition also completes while the animator runs backwards.
        lp.transitionElapsed += std::abs(dt);
        blend = lp.transitionDuration > 0 ? Mathf::Clamp01(lp.transitionElapsed / lp.transitionDuration) : 1.0f;
    }
    if (motion) {
        // The two weights add up to 1, so the motion passes from the old state to the new one
        // along with the blend.
        AccumulateRootMotion(layer, before, lp.current, 1.0f - blend, *motion);
        if (lp.InTransition()) AccumulateRootMotion(layer, beforeNext, lp.next, blend, *motion);
    }
    float previousTime = before.time;
    if (lp.InTransition() && lp.transitionElapsed >= lp.transitionDuration) {
        notices.push_back({Notice::Exit, layer, lp.current.state});
        // The target becomes the current state, so exit times must be compared with its own
        // earlier time, not with that of the state just left.
        previousTime = beforeNext.time;
        lp.current = lp.next;
        lp.next = {};
        lp.transitionElapsed = lp.transitionDuration = 0;
    }
    // Conditions cannot interrupt a running transition; only when none is left are new ones
    // considered.
    if (!lp.InTransition()) TryTransitions(layer, previousTime);
}

void Animator::AccumulateRootMotion(int layer, const StatePlayback& before, const StatePlayback& after, float weight,
                                    Motion& motion) const {
    const BoundState* b = Bound(layer, after.state);
    if (weight <= 0 || !b || !b->clip || !b->clip->HasRootMotion()) return;
    float from = before.state == after.state ? before.time : after.time;
    Motion m = RootMotionBetween(*b->clip, from, after.time);
    if (IsMirrored(layer, after.state)) {
        // Mirrors across the plane x = 0: sideways movement and the turns about y and z flip,
        // while the turn about x stays.
        m.position.x = -m.position.x;
        m.rotation = Quat(m.rotation.x, -m.rotation.y, -m.rotation.z, m.rotation.w);
    }
    motion.position += m.position * weight;
    // Takes a share of the rotation by mixing it with the identity. The mixture is generally
    // shorter than a unit quaternion, hence the normalization.
    Quaternion partial = glm::normalize(QuatIdentity() * (1.0f - weight) + m.rotation * weight);
    motion.rotation = glm::normalize(motion.rotation * partial);
}

// All conditions must hold, and an empty list holds at once. If and IfNot read the flag shared by
// Bool and Trigger, while the comparisons read the number, with integers converted to float.
bool Animator::ConditionsHold(const AnimatorController::ResolvedTransition& t) const {
    const AnimatorController* sm = StateMachine();
    for (const auto& c : t.conditions) {
        const ParameterValue& v = parameters[size_t(c.parameter)];
        float value = sm->Parameters[size_t(c.parameter)].Type == AnimatorControllerParameterType::Int ? float(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(int layer, const AnimatorTransition& t, float previousTime, const StatePlayback& s) const {
    if (!t.HasExitTime) return true;
    float length = ClipLength(layer, s.state);
    if (length <= 0) return true;
    float now = s.time / length;
    // A state that does not loop, or an exit time of 1 or more, is compared with the total time
    // played, so 2.0 on a loop means after two passes.
    if (!Loops(layer, s.state) || t.ExitTime >= 1.0f) return now >= t.ExitTime;
    // Below 1 on a looping state: the exit point of each loop, when this advance passed it.
    float before = previousTime / length;
    // True when this step crossed the exit point of a pass. With ExitTime 0.75, a step from 1.7 to
    // 1.8 gives floors 0 and 1 and exits, while 1.8 to 1.9 gives 1 and 1 and does not. The first
    // test rules out crossings at negative times.
    return now >= t.ExitTime && std::floor(before - t.ExitTime) < std::floor(now - t.ExitTime);
}

bool Animator::TryTransitions(int layer, float previousTime) {
    const auto& rl = StateMachine()->Resolved()[size_t(layer)];
    const StatePlayback& current = layers[size_t(layer)].current;
    // `current` refers to the live slot, which StartTransition may overwrite; the loops below
    // therefore return as soon as one is taken.
    auto take = [&](const AnimatorController::ResolvedTransition& t) {
        if (!ConditionsHold(t) || !ExitTimeReached(layer, *t.source, previousTime, current)) return false;
        StartTransition(layer, t);
        return true;
    };
    // Transitions from any state go before the state's own, each in list order, and the first
    // match wins. One leading back to the playing state needs CanTransitionToSelf.
    for (const auto& t : rl.anyState)
        if ((t.to != current.state || t.source->CanTransitionToSelf) && take(t)) return true;
    for (const auto& t : rl.states[size_t(current.state)].transitions)
        if (take(t)) return true;
    return false;
}

void Animator::StartTransition(int layer, const AnimatorController::ResolvedTransition& t) {
    const AnimatorController* sm = StateMachine();
    // Triggers are used up only by the transition that starts, so one whose other conditions fail
    // leaves them raised.
    for (const auto& c : t.conditions)
        if (sm->Parameters[size_t(c.parameter)].Type == AnimatorControllerParameterType::Trigger)
            parameters[size_t(c.parameter)].b = false;
    LayerPlayback& lp = layers[size_t(layer)];
    // The offset is a share of the target clip: 0.25 of a 2 s clip starts at 0.5 s.
    StatePlayback destination{t.to, t.source->Offset * ClipLength(layer, t.to), true};
    // Enter is queued when the transition begins and Exit when it ends, so a behaviour of the new
    // state is entered before the old one is exited. An immediate switch keeps the same order.
    notices.push_back({Notice::Enter, layer, t.to});
    if (t.source->Duration <= 0) {
        notices.push_back({Notice::Exit, layer, lp.current.state});
        lp.current = destination;
        lp.next = {};
        return;
    }
    lp.next = destination;
    lp.transitionElapsed = 0;
    lp.transitionDuration = t.source->Duration;
}

void Animator::EvaluatePose() {
    pose.Begin();
    auto apply = [&](int layer, const StatePlayback& s, float weight) {
        const BoundState* b = Bound(layer, s.state);
        if (!b || !b->clip) return;
        float length = b->clip->length();
        // Playback time keeps growing on loops, so it is wrapped into the clip here, whereas
        // events and exit times need it unwrapped.
        float t = Loops(layer, s.state) ? Mathf::Repeat(s.time, length) : Mathf::Clamp(s.time, 0, length);
        pose.Apply(b->binding, *b->clip, t, weight, size_t(layer), IsMirrored(layer, s.state));
    };
    for (int l = 0; l < int(layers.size()); ++l) {
        const LayerPlayback& lp = layers[size_t(l)];
        float weight = l == 0 ? 1.0f : lp.weight;
        if (weight <= 0 || lp.current.state < 0) continue;
        // The target is laid over the current state at its share of the layer weight: weight 0.5
        // with 0.1 s of a 0.4 s transition gives 0.125.
        apply(l, lp.current, weight);
        if (lp.InTransition())
            apply(l, lp.next, weight * (lp.transitionDuration > 0 ? Mathf::Clamp01(lp.transitionElapsed / lp.transitionDuration) : 1.0f));
    }
}

// ---- root motion, behaviours and events --------------------------------------------------------

void Animator::ApplyBuiltinRootMotion() {
    // Without motion the transform is not written, which spares marking its whole subtree dirty.
    if (deltaPosition == Vec3::Zero && deltaRotation == QuatIdentity()) return;
    Transform& t = transform();
    t.SetPositionAndRotation(t.position() + deltaPosition, t.rotation() * deltaRotation);
}

// An enabled RootMotionReceiver takes over completely, and ApplyRootMotion then has no effect. The
// receivers are gathered as Refs first, because a callback may add, remove or destroy components.
bool Animator::DeliverRootMotion(const Ref<Animator>& self) {
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().Components())
        if (dynamic_cast<RootMotionReceiver*>(c.get()) && c->IsEnabled()) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        if (ApplyRootMotion) ApplyBuiltinRootMotion();
        return true;
    }
    for (auto& r : receivers) {
        if (auto* c = r.Get()) dynamic_cast<RootMotionReceiver*>(c)->OnAnimatorMove(*this);
        if (!self) return false;
    }
    return true;
}

AnimatorStateInfo Animator::InfoOfState(int layer, int state) const {
    const LayerPlayback& lp = layers[size_t(layer)];
    if (lp.next.state == state) return InfoOf(layer, lp.next);
    if (lp.current.state == state) return InfoOf(layer, lp.current);
    // An Exit is often delivered after the state has left its slot, so it is described as played
    // to its end, with a normalized time of 1 if its clip has a length.
    StatePlayback finished{state, ClipLength(layer, state), false};
    return InfoOf(layer, finished);
}

bool Animator::CallBehaviours(int layer, int state, BehaviourHook hook, const Ref<Animator>& self, uint64_t generation) {
    const BoundState* b = Bound(layer, state);
    if (!b) return true;
    AnimatorStateInfo info = InfoOfState(layer, state);
    for (size_t i = 0; i < Bound(layer, state)->behaviours.size(); ++i) {
        StateMachineBehaviour* behaviour = Bound(layer, state)->behaviours[i].get();
        (behaviour->*hook)(*this, info, layer);
        // `self` comes first, since bindGeneration is a member and may be read only while the
        // animator exists. After a rebind the same indices would lead to different behaviours.
        if (!self || generation != bindGeneration) return false;
    }
    return true;
}

bool Animator::FlushNotices(const Ref<Animator>& self, uint64_t generation) {
    while (!notices.empty()) {
        // The batch is moved out because a hook may queue more notices, for instance by calling
        // Play. The outer loop delivers those in the same flush.
        std::vector<PendingNotice> due = std::move(notices);
        notices.clear();
        for (const PendingNotice& n : due) {
            auto hook = n.kind == Notice::Enter ? &StateMachineBehaviour::OnStateEnter : &StateMachineBehaviour::OnStateExit;
            if (!CallBehaviours(n.layer, n.state, hook, self, generation)) return false;
        }
    }
    return true;
}

bool Animator::RunStateUpdates(const Ref<Animator>& self, uint64_t generation) {
    for (int l = 0; l < int(layers.size()); ++l) {
        // During a transition both states get their update, the source first.
        for (int state : {layers[size_t(l)].current.state, layers[size_t(l)].next.state})
            if (state >= 0 && !CallBehaviours(l, state, &StateMachineBehaviour::OnStateUpdate, self, generation))
                return false;
    }
    return true;
}

bool Animator::DispatchEvents(const std::vector<FiredEvent>& fired, const Ref<Animator>& self, uint64_t generation) {
    for (const FiredEvent& f : fired) {
        std::vector<Ref<Component>> receivers;
        for (const auto& c : gameObject().Components()) receivers.emplace_back(c.get());
        bool handled = false;
        // Receivers read the event through CurrentEvent() while the call runs.
        currentEvent = f.event;
        for (auto& r : receivers)
            if (Component* c = r.Get()) {
                // The call stands left of the || so that later components are still called after
                // one has handled the event.
                handled = c->InvokeMethod(f.event->Function) || handled;
                if (!self || generation != bindGeneration) break;
            }
        // Destruction is checked before currentEvent is written, and a rebind before Bound is used
        // below, where the old layer and state indices would no longer fit.
        if (!self) return false;
        currentEvent = nullptr;
        if (generation != bindGeneration) return false;
        if (!handled && Runtime::HasCurrent()) {
            const std::string& clip = Bound(f.layer, f.state)->clip->ClipName();
            AnimationSystem::Current().WarnOnce(
                fmt::format("event:{}:{}", clip, f.event->Function),
                fmt::format("animation event '{}' of clip '{}' on '{}': no component has this method",
                            f.event->Function, clip, gameObject().Name()));
        }
    }
    return true;
}

}  // namespace Engine
