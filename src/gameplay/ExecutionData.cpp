/*
 * Hands the two clips, the start distance, the speed and the camera bone settings to a field
 * visitor, each under its field name.
 */
#include "gameplay/ExecutionData.h"

#include "engine/anim/AnimationClip.h"

namespace Classes::Impl::Gameplay {

void ExecutionData::Visit(Engine::FieldVisitor& v) {
    v("PlayerAnimation", PlayerAnimation);
    v("EnemyAnimation", EnemyAnimation);
    v("StartDistance", StartDistance);
    v("Speed", Speed);
    v("CameraBoneLerp", CameraBoneLerp);
    v("CameraBoneTarget", CameraBoneTarget);
}

}  // namespace Classes::Impl::Gameplay
