#pragma once
// A blast spawned from a template (barrels, bombers). On its first frame it tells every
// explosion receiver in its radius that is not shielded by a wall of the blocking layers, and
// pushes the loose bodies there; it destroys itself after its lifetime.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class FeedbackPlayer;
class GameObject;
class Collider;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Explosion final : public Engine::Component {
    RAILSHOT_TYPE(Explosion, "Classes.Impl.Gameplay.Explosion")

public:
    float Radius = 4;
    /// Game seconds until the explosion object is destroyed.
    float Lifetime = 3;
    Engine::Ref<Engine::FeedbackPlayer> Feedbacks;
    /// What shields from the blast (walls, doors).
    int BlockingLayers = 0;
    /// Push given to the simulated bodies in the blast (ragdolls, flying objects); 0 pushes none.
    float PushForce = 0;
    float PushUplift = 0.5f;

    /// A copy of `explosionTemplate` at `position`, active, ending with the map it is spawned in.
    static Explosion* Spawn(const Engine::GameObject& explosionTemplate, Engine::Vector3 position,
                            Engine::Quaternion rotation);
    /// The object caused by an explosion (the hit source of what it killed).
    static bool IsExplosion(const Engine::Object* object);

    bool HasExploded() const { return exploded; }

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;

private:
    void Explode();
    bool IsShielded(const Engine::Collider& collider) const;
    void Push(const std::vector<Engine::Ref<Engine::Collider>>& unshielded) const;

    bool exploded = false;
};

}  // namespace Classes::Impl::Gameplay
