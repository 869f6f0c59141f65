/*
 * Plays one kick at a time. DoKick shows the leg and starts its animation, whose cues come back by
 * name through InvokeMethod: the hit resolves the kick, the completion hides the leg.
 */
#include "gameplay/PlayerKick.h"

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "gameplay/KickResolver.h"
#include "gameplay/Player.h"

namespace Classes::Impl::Gameplay {

void PlayerKick::Visit(Engine::FieldVisitor& v) {
    v("Radius", Radius);
    v("Leg", Leg);
    v("Feedbacks", Feedbacks);
}

bool PlayerKick::InvokeMethod(std::string_view method) {
    if (method == "OnKickHit") {
        OnKickHit();
        return true;
    }
    if (method == "OnKickCompleted") {
        OnKickCompleted();
        return true;
    }
    return false;
}

Engine::Animator* PlayerKick::LegAnimator() const { return gameObject().GetComponentInChildren<Engine::Animator>(true); }

Player* PlayerKick::KickPlayer() const { return gameObject().GetComponentInParent<Player>(); }

// Falls back to the leg's own position when no player is found above it.
Engine::Vector3 PlayerKick::KickBodyPosition() const {
    const Player* player = KickPlayer();
    return player ? player->transform().position() : transform().position();
}

Engine::Transform* PlayerKick::KickFeet() const {
    Engine::Animator* animator = LegAnimator();
    return animator ? animator->GetBoneTransform(Engine::HumanBodyBones::LeftFoot) : nullptr;
}

void PlayerKick::DoKick(const DoorBakedMotion* motion) {
    // Cleared first, so a kick without a motion cannot open the door of the kick before it.
    prevDoorBakedMotion.reset();
    if (motion) prevDoorBakedMotion = *motion;
    kicking = true;
    if (Engine::GameObject* leg = Leg.Get()) leg->SetActive(true);
    Engine::Animator* animator = LegAnimator();
    if (animator && animator->Controller) {
        // Starting at time 0 replays the kick from its beginning even if one is still playing.
        animator->Play(KickState, -1, 0);
        return;
    }
    // Without a leg animation the kick lands at once.
    OnKickHit();
    // Called after the hit, in the order the animation would send the two cues, so the leg is
    // hidden again.
    OnKickCompleted();
}

void PlayerKick::OnKickHit() {
    // Playing the feedbacks may destroy this component, so the reference is checked before the
    // kick is resolved with it.
    Engine::Ref<PlayerKick> self(this);
    if (Engine::FeedbackPlayer* feedbacks = Feedbacks.Get()) feedbacks->Play();
    if (self) KickResolver::ResolveKick(*this);
}

void PlayerKick::OnKickCompleted() {
    kicking = false;
    if (Engine::GameObject* leg = Leg.Get()) leg->SetActive(false);
}

}  // namespace Classes::Impl::Gameplay
