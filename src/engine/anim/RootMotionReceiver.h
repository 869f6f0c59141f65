#pragma once
// A component that applies an animator's root motion itself: when one sits on the animator's
// object it is called after every update (ApplyRootMotion or not) and the animator moves
// nothing; it reads Animator::DeltaPosition/DeltaRotation or calls ApplyBuiltinRootMotion.
namespace Engine {

class Animator;

class RootMotionReceiver {
public:
    virtual void OnAnimatorMove(Animator& animator) = 0;

protected:
    virtual ~RootMotionReceiver() = default;
};

}  // namespace Engine
