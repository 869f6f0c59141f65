/*
 * Reads the enemy afresh on each call and stores just a reference to it, so the enemy must outlive
 * this object.
 */
#include "gameplay/EnemyKick.h"

#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "gameplay/Enemy.h"

namespace Classes::Impl::Gameplay {

Engine::Vector3 EnemyKick::KickBodyPosition() const { return enemy.transform().position(); }

// Null when the enemy has no animator.
Engine::Transform* EnemyKick::KickFeet() const {
    const Engine::Animator* animator = enemy.GetAnimator();
    return animator ? animator->GetBoneTransform(Engine::HumanBodyBones::LeftFoot) : nullptr;
}

float EnemyKick::KickRadius() const { return enemy.KickRadius; }

}  // namespace Classes::Impl::Gameplay
