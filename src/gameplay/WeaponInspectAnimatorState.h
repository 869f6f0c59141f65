#pragma once
// On the weapon controllers' inspect state: leaving it ends the weapon's inspection.
#include "engine/anim/StateMachineBehaviour.h"

namespace Classes::Impl::Gameplay {

class WeaponInspectAnimatorState final : public Engine::StateMachineBehaviour {
    RAILSHOT_TYPE(WeaponInspectAnimatorState, "WeaponInspectAnimatorState")

public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace Classes::Impl::Gameplay
