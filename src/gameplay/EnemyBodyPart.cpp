/*
 * Carries a rigidbody piece from attached to thrown off and back again. Remember must run while
 * the piece still sits on the body, because Reset restores the parent and local pose stored there.
 * Dismember releases the piece through EnemyRagdoll before pushing it. Without a body, these steps
 * do nothing.
 */
#include "gameplay/EnemyBodyPart.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/EnemyRagdoll.h"

namespace Classes::Impl::Gameplay {

void EnemyBodyPart::Visit(Engine::FieldVisitor& v) {
    v("Body", Body);
    v("MinForce", MinForce);
    v("MaxForce", MaxForce);
    v("ExplosiveRadius", ExplosiveRadius);
    v("ExplosiveUplift", ExplosiveUplift);
    v("RootBone", RootBone);
    v("DismemberProbability", DismemberProbability);
    v("LookAtPlayer", LookAtPlayer);
}

void EnemyBodyPart::Remember() {
    Engine::Rigidbody* body = Body.Get();
    if (!body) return;
    body->SetIsKinematic(true);
    Engine::Transform& t = body->transform();
    initialParent = t.parent();
    initialLocalPosition = t.localPosition();
    initialLocalRotation = t.localRotation();
}

void EnemyBodyPart::Reset(bool zeroVelocity) {
    Engine::Rigidbody* body = Body.Get();
    if (!body) return;
    // The parent is restored first because the local pose below is relative to it.
    if (initialParent) body->gameObject().SetParent(&initialParent->gameObject(), false);
    body->transform().SetLocalPositionAndRotation(initialLocalPosition, initialLocalRotation);
    if (zeroVelocity) {
        body->SetVelocity(Engine::Vec3::Zero);
        body->SetAngularVelocity(Engine::Vec3::Zero);
    }
    body->SetIsKinematic(true);
}

// At 0.25 a draw of 0.2 dismembers and 0.3 does not; each call draws again, so repeated calls can
// disagree.
bool EnemyBodyPart::DrawDismember() const { return Engine::Random::Value() <= DismemberProbability; }

void EnemyBodyPart::Dismember() {
    Engine::Rigidbody* body = Body.Get();
    if (!body) return;
    EnemyRagdoll::DropIntoWorld(*body);
    // Without a root bone the burst is centred on the piece's own position.
    const Engine::Vector3 centre = RootBone ? RootBone->position() : body->transform().position();
    body->AddExplosionForce(Engine::Random::Range(MinForce, MaxForce), centre, ExplosiveRadius, ExplosiveUplift);
}

void EnemyBodyPart::TurnAwayFrom(Engine::Vector3 cameraPosition, float maxDegrees) {
    Engine::Rigidbody* body = Body.Get();
    if (!body || !body->isKinematic()) return;
    Engine::Transform& t = body->transform();
    const Engine::Vector3 away = t.position() - cameraPosition;
    // A camera within about 0.00001 units of the piece gives no usable direction, so the rotation
    // is kept.
    if (Engine::Vec::SqrMagnitude(away) < 1e-10f) return;
    t.SetRotation(Engine::Rotation::RotateTowards(t.rotation(), Engine::Rotation::LookRotation(away), maxDegrees));
}

}  // namespace Classes::Impl::Gameplay
