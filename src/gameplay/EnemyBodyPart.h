#pragma once
// A detachable piece of an enemy (a helmet, a backpack): kinematic on the body while it lives,
// blown off into the world by a death that dismembers it, put back by a reset.
#include "engine/FieldVisitor.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

struct EnemyBodyPart {
    /// The piece.
    Engine::Ref<Engine::Rigidbody> Body;
    float MinForce = 0;
    float MaxForce = 0;
    float ExplosiveRadius = 3;
    float ExplosiveUplift = 0;
    /// The centre of the burst that throws the piece off.
    Engine::Ref<Engine::Transform> RootBone;
    /// A death dismembers it when a uniform draw in [0, 1] is not above this.
    float DismemberProbability = 1;
    /// Turns to look away from the player's camera while the enemy acts.
    bool LookAtPlayer = false;

    /// Makes the piece kinematic and remembers where it sits on the body.
    void Remember();
    /// Back under its remembered parent at its remembered local pose, kinematic.
    void Reset(bool zeroVelocity);
    /// Detaches the piece into the world and throws it off from the root bone.
    void Dismember();
    /// Whether a death dismembers it (draws the random number).
    bool DrawDismember() const;
    /// Turns the kinematic piece toward looking from `cameraPosition` through it, at most
    /// `maxDegrees`.
    void TurnAwayFrom(Engine::Vector3 cameraPosition, float maxDegrees);

    void Visit(Engine::FieldVisitor& v);

private:
    Engine::Vector3 initialLocalPosition{0, 0, 0};
    Engine::Quaternion initialLocalRotation{1, 0, 0, 0};
    Engine::Ref<Engine::Transform> initialParent;
};

}  // namespace Classes::Impl::Gameplay
