/*
 * Enters the animation assets and the Animator component into the TypeRegistry; calling it again
 * changes nothing, since Register skips a description it already holds.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/Avatar.h"

namespace Engine {

void RegisterAnimationTypes() {
    TypeRegistry::Register(TypeInfoOf<AnimationClip>());
    TypeRegistry::Register(TypeInfoOf<AnimatorController>());
    TypeRegistry::Register(TypeInfoOf<AnimatorOverrideController>());
    TypeRegistry::Register(TypeInfoOf<Avatar>());
    TypeRegistry::Register(TypeInfoOf<Animator>());
}

}  // namespace Engine
