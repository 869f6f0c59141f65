#pragma once
// A controller that plays another controller's states with some clips swapped. A slot is
// the name of the clip it replaces (AnimationClip::ClipName); every state playing that clip
// plays the replacement instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace Engine {

struct AnimationClipOverride {
    std::string Slot;
    std::string Clip;  // resource path of the replacement
    /// Set in code instead of Clip, or loaded from it on first use.
    mutable std::shared_ptr<AnimationClip> ClipAsset;
    mutable bool missing = false;
    void Visit(FieldVisitor& v) {
        v("Slot", Slot);
        v("Clip", Clip);
    }
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
    RAILSHOT_TYPE(AnimatorOverrideController, "Engine.AnimatorOverrideController")

public:
    std::shared_ptr<RuntimeAnimatorController> Controller;
    std::vector<AnimationClipOverride> Overrides;

    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
        : Controller(std::move(controller)) {}

    void Visit(FieldVisitor& v) override {
        v("Controller", Controller);
        v("Overrides", Overrides);
    }

    /// Plays `clip` wherever the slot's clip would play (null restores the original).
    void SetClip(std::string_view slot, std::shared_ptr<AnimationClip> clip);

    const AnimatorController* StateMachine() const override;
    std::shared_ptr<AnimationClip> ClipOf(int layer, int state) const override;

private:
    const AnimationClipOverride* Find(std::string_view slot) const;
};

}  // namespace Engine
