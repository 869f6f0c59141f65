#pragma once
// What an Animator plays: a controller, or an override of one that swaps clips by slot.
#include <memory>

#include "engine/Asset.h"

namespace Engine {

class AnimatorController;
class AnimationClip;

class RuntimeAnimatorController : public Asset {
    RAILSHOT_TYPE(RuntimeAnimatorController, "Engine.RuntimeAnimatorController")

public:
    /// The controller whose states and parameters are played; null when there is none.
    virtual const AnimatorController* StateMachine() const = 0;
    /// The clip a state plays under this controller (null: the state plays no motion).
    virtual std::shared_ptr<AnimationClip> ClipOf(int layer, int state) const = 0;
};

}  // namespace Engine
