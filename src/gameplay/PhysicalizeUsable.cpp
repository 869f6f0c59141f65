/*
 * Turns a kinematic prop dynamic on use, pushes it once at the anchor, plays its feedbacks and
 * then hands over to the base class. Setup only logs an absent body or anchor, and Use copes with
 * either gap itself.
 */
#include "gameplay/PhysicalizeUsable.h"

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace Classes::Impl::Gameplay {

void PhysicalizeUsable::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("ForceAnchor", ForceAnchor);
    v("Force", Force);
    v("ForceMode", ForceMode);
}

void PhysicalizeUsable::Setup(Maps::MapLoadMode) {
    if (!gameObject().GetComponent<Engine::Rigidbody>())
        Engine::Log::Error("PhysicalizeUsable '{}': no rigid body to fling; its use only raises OnUsed",
                           gameObject().Name());
    else if (!ForceAnchor)
        Engine::Log::Error("PhysicalizeUsable '{}': no force anchor; its use frees the body without a push",
                           gameObject().Name());
}

void PhysicalizeUsable::Use(Engine::GameObject* user) {
    if (Engine::Rigidbody* body = gameObject().GetComponent<Engine::Rigidbody>()) {
        // Must come before the push: a kinematic body does not react to forces.
        body->SetIsKinematic(false);
        if (const Engine::Transform* anchor = ForceAnchor.Get())
            body->AddForceAtPosition(anchor->forward() * Force, anchor->position(), ForceMode);
    }
    if (Engine::FeedbackPlayer* feedbacks = gameObject().GetComponent<Engine::FeedbackPlayer>()) feedbacks->Play();
    // Outside the body check, so a prop without one still counts as used.
    Usable::Use(user);
}

}  // namespace Classes::Impl::Gameplay
