#pragma once
// Advances every enabled animator once a frame, after Update and tweens: by the scaled frame
// time, or by the unscaled one for animators in UnscaledTime mode. Also keeps the set of
// warnings already given, so bad content warns once per runtime.
#include <set>
#include <string>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace Engine {

class Animator;

class AnimationSystem final : public RuntimeService, public FrameSystem {
public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The current runtime's system, created on first use.
    static AnimationSystem& Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t AnimatorCount() const { return animators.size(); }

    void RunPhase(FramePhase phase, Runtime& runtime) override;

    /// Logs `message` as a warning unless a warning with this key was logged before.
    void WarnOnce(const std::string& key, std::string_view message);

private:
    Runtime& runtime;
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Animator>> iteration;  // reused copy: animators may be added or removed mid-pass
    std::set<std::string, std::less<>> warned;
};

}  // namespace Engine
