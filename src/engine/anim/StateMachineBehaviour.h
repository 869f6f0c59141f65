#pragma once
// Behaviour attached to states of an animator controller: called when an animator enters
// a state, on every update while it is in it (also while it blends out), and when it leaves.
// Types derive from this class and register by name like assets; controllers name data
// assets of those types ({"asset": "TypeName", "fields": {...}}). Every animator gets its own
// copy of each behaviour (behaviours keep per-character state), made by copying the authored
// fields of the controller's one.
#include <memory>

#include "engine/Asset.h"

namespace Engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour : public Asset {
public:
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    /// A new instance of the same type with the same authored fields; null when the type
    /// cannot be created.
    std::unique_ptr<StateMachineBehaviour> CloneBehaviour() const;
};

}  // namespace Engine
