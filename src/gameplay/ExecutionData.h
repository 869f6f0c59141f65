#pragma once
// One kind of execution: the execution character's animation (which carries the cues), the
// enemy's matching one, where the character stands and how the execution camera turns.
#include <memory>

#include "engine/Asset.h"
#include "engine/anim/HumanBodyBones.h"

namespace Engine {
class AnimationClip;
}

namespace Classes::Impl::Gameplay {

class ExecutionData final : public Engine::Asset {
    RAILSHOT_TYPE(ExecutionData, "Classes.Impl.Gameplay.ExecutionData")

public:
    std::shared_ptr<Engine::AnimationClip> PlayerAnimation;
    std::shared_ptr<Engine::AnimationClip> EnemyAnimation;
    /// Distance in front of the enemy at which the execution character stands.
    float StartDistance = 1.7f;
    /// Playback speed of both animations.
    float Speed = 0.5f;
    /// 0 to 1: how far the execution camera turns toward the enemy's bone; 0 turns it off.
    float CameraBoneLerp = 0;
    Engine::HumanBodyBones CameraBoneTarget = static_cast<Engine::HumanBodyBones>(0);

    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::Gameplay
