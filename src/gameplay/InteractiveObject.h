#pragma once
// A loose object (a bin, a chair, a crate): a shot flings it, and the enemies it strikes fall.
// Scripted hits knock named enemies down after a delay whatever the physics does, so a level can
// rely on the throw; each enemy is knocked down once by a given object.
#include <vector>

#include "core/GameScheduler.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class IInteractiveObjectHitReceiver;

class InteractiveObject final : public Maps::MapObject, public IWeaponHitReceiver {
    RAILSHOT_TYPE(InteractiveObject, "Classes.Impl.Gameplay.InteractiveObject")

public:
    struct ScriptedHit {
        Engine::Ref<Maps::MapObject> Target;
        /// Game seconds from the shot.
        float Delay = 0;
        void Visit(Engine::FieldVisitor& v);
    };

    bool OnlyInSlowMo = true;
    /// The shot's impulse.
    Engine::Vector3 StartForce{0, 0, 0};
    /// Where the impulse acts; the centre of mass when unset.
    Engine::Ref<Engine::Transform> CustomForcePosition;
    std::vector<ScriptedHit> ScriptedHits;

    Engine::Rigidbody* Body() const { return body.Get(); }

    bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                          const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) override;
    bool OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) override;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void RunScriptedHit(const Engine::Ref<Maps::MapObject>& target);
    /// Calls `receiver` unless this object hit it already.
    void HitOnce(IInteractiveObjectHitReceiver& receiver, const Engine::Collision* collision);

    Engine::Ref<Engine::Rigidbody> body;
    /// The receivers hit so far, as identities only (never called through).
    std::vector<const void*> collidedReceivers;
    std::vector<Core::GameScheduler::Handle> pendingHits;
};

}  // namespace Classes::Impl::Gameplay
