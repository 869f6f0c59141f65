#pragma once
// Platform services that take part in the frame loop (physics, animation, camera brain,
// rendering) plug in here, so the runtime does not depend on their libraries.

namespace Engine {

class Runtime;

enum class FramePhase {
    Input,        // before anything else: platform events and scripted input
    Physics,      // fixed steps of scaled time, then trigger and collision callbacks
    Animation,    // after Update and tweens: animators, root motion, state behaviours, events
    CameraBrain,  // after LateUpdate
    Render,
    Count
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void RunPhase(FramePhase phase, Runtime& runtime) = 0;
};

}  // namespace Engine
