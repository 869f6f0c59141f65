/*
 * Answers which states exist and which clip each plays by asking the wrapped controller, then
 * swapping the returned clip by its name. The wrapped controller may itself be an override, so
 * both questions can pass down a chain.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/anim/AnimationClip.h"

namespace Engine {

const AnimatorController* AnimatorOverrideController::StateMachine() const {
    return Controller ? Controller->StateMachine() : nullptr;
}

const AnimationClipOverride* AnimatorOverrideController::Find(std::string_view slot) const {
    for (const AnimationClipOverride& o : Overrides)
        if (o.Slot == slot) return &o;
    return nullptr;
}

void AnimatorOverrideController::SetClip(std::string_view slot, std::shared_ptr<AnimationClip> clip) {
    // Dropping old entries first matters because Find returns the first match. A null clip stops
    // after the erase, which brings the original back.
    std::erase_if(Overrides, [&](const AnimationClipOverride& o) { return o.Slot == slot; });
    if (clip) Overrides.push_back({std::string(slot), {}, std::move(clip)});
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::ClipOf(int layer, int state) const {
    if (!Controller) return nullptr;
    auto original = Controller->ClipOf(layer, state);
    if (!original) return nullptr;
    const AnimationClipOverride* o = Find(original->ClipName());
    if (!o) return original;
    // Loading is tried once: success stays in ClipAsset, failure sets missing and so warns once.
    // Without a current Runtime neither is set, so a later call tries again.
    if (!o->ClipAsset && !o->missing && Runtime::HasCurrent()) {
        if (!o->Clip.empty()) o->ClipAsset = Runtime::Current().GetResources().LoadAsset<AnimationClip>(o->Clip, false);
        if (!o->ClipAsset) {
            o->missing = true;
            Log::Warning("override controller {}: slot '{}' names a missing clip '{}'; the original plays", Path(),
                         o->Slot, o->Clip);
        }
    }
    return o->ClipAsset ? o->ClipAsset : original;
}

}  // namespace Engine
