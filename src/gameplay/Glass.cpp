/*
 * Shatters a pane once when the player's volume enters it. Setup readies the pane for a map,
 * OnTriggerEnter filters what touches it, and Break plays the effects and opens the way. The
 * isBroken flag links the three, so one pane breaks once per Setup.
 */
#include "gameplay/Glass.h"

#include <vector>

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerTrigger.h"
#include "presentation/GlassShatter.h"

namespace Classes::Impl::Gameplay {

void Glass::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("Feedbacks", Feedbacks);
}

void Glass::Setup(Maps::MapLoadMode) {
    isBroken = false;
    std::vector<Engine::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    for (Engine::Collider* c : colliders) {
        c->SetIsTrigger(false);
    }
}

void Glass::SetCollidersEnabled(bool enabled) {
    std::vector<Engine::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    for (Engine::Collider* c : colliders) c->SetEnabled(enabled);
}

void Glass::OnTriggerEnter(Engine::Collider& other) {
    if (isBroken || !PlayerTrigger::IsPlayerVolume(other)) return;
    // Being a player volume is not enough: the collider's object must also be on the player's
    // layer, which is looked up by name.
    if (other.gameObject().Layer() != Engine::PhysicsLayers::FromName(Player::LayerName)) return;
    Break();
}

void Glass::Break() {
    // The flag is set before the effects, so a further trigger during them cannot break the pane
    // again.
    isBroken = true;
    const Player* player = Player::IsExist() ? Player::Instance() : nullptr;
    const Engine::VirtualCamera* eye = player ? player->VirtualCamera.Get() : nullptr;
    // Without a player or a camera, the pane's own position and direction are used.
    const Engine::Transform& from = eye ? eye->transform() : transform();
    if (auto* shatter = gameObject().GetComponent<Presentation::GlassShatter>())
        shatter->Shatter(from.position(), from.forward());
    if (Engine::FeedbackPlayer* feedbacks = Feedbacks.Get()) feedbacks->Play();
    SetCollidersEnabled(false);
}

}  // namespace Classes::Impl::Gameplay
