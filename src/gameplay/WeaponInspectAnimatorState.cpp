/*
 * Ends the inspection whenever the animator leaves the state, whatever the next state is; an
 * animator with no Weapon found through its parents is ignored.
 */
#include "gameplay/WeaponInspectAnimatorState.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "gameplay/Weapon.h"

namespace Classes::Impl::Gameplay {

void WeaponInspectAnimatorState::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (Weapon* weapon = animator.gameObject().GetComponentInParent<Weapon>()) weapon->EndInspecting();
}

}  // namespace Classes::Impl::Gameplay
