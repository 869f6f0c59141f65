/*
 * Runs the animation phase of the frame for the registered animators. It adds itself to the
 * runtime on construction and must remove itself on destruction, since the runtime is handed a
 * plain pointer. Animators join and leave through Add and Remove as they are enabled and disabled.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/anim/Animator.h"

namespace Engine {

AnimationSystem::AnimationSystem(Runtime& runtime_) : runtime(runtime_) {
    runtime.AddSystem(FramePhase::Animation, this);
}

AnimationSystem::~AnimationSystem() { runtime.RemoveSystem(this); }

AnimationSystem& AnimationSystem::Current() { return Runtime::Current().Service<AnimationSystem>(); }

void AnimationSystem::Add(Animator& animator) {
    Ref<Animator> ref(&animator);
    // A second entry would advance the animator twice a frame.
    if (std::find(animators.begin(), animators.end(), ref) == animators.end()) animators.push_back(ref);
}

void AnimationSystem::Remove(Animator& animator) {
    Animator* target = &animator;
    // Also sweeps out entries whose animator is gone.
    std::erase_if(animators, [target](const Ref<Animator>& r) { return !r || r.Get() == target; });
}

void AnimationSystem::RunPhase(FramePhase phase, Runtime& rt) {
    if (phase != FramePhase::Animation) return;
    Clock& clock = rt.GetClock();
    iteration = animators;
    for (const Ref<Animator>& ref : iteration) {
        Animator* animator = ref.Get();
        // Tested right before each advance, because callbacks of an earlier animator may have
        // destroyed or disabled this one.
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->UpdateMode == AnimatorUpdateMode::UnscaledTime ? clock.unscaledDeltaTime()
                                                                                   : clock.deltaTime());
    }
    iteration.clear();
}

void AnimationSystem::WarnOnce(const std::string& key, std::string_view message) {
    if (warned.insert(key).second) Log::Warning(message);
}

}  // namespace Engine
