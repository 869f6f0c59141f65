#pragma once
// The physics side of an enemy's body: switching between the animated pose (kinematic bodies,
// controller on) and the ragdoll (simulated bodies, controller off), moving the body to the
// dead layer and letting loose pieces fall into the world.
#include "engine/Math.h"

namespace Engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class EnemyRagdoll {
public:
    struct Settings {
        /// Its bodies stay as they are (the pistol has its own drop).
        const Engine::GameObject* pistol = nullptr;
        /// Simulated bodies interpolate.
        bool interpolation = true;
        /// The bodies' colliders follow the switch and the bodies sleep without the ragdoll.
        bool switchColliders = false;
    };

    /// The controller runs exactly when the ragdoll is off; the bodies on the active objects
    /// below `root` are simulated exactly when it is on.
    static void SetEnabled(Engine::GameObject& root, Engine::Animator* animator, const Settings& settings, bool on,
                           bool zeroVelocity);
    /// Every object below `root` (itself included) on layer `from` moves to `to`.
    static void MoveLayer(Engine::GameObject& root, int from, int to);
    /// The body's object leaves its parent for the world (keeping its pose) and is simulated.
    static void DropIntoWorld(Engine::Rigidbody& body);
};

}  // namespace Classes::Impl::Gameplay
