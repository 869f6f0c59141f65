#pragma once
// A red barrel: a shot sets it off (its explosion at the anchor), a kick throws it into the air
// first. A barrel marked static before the kick takes shots only once it flies.
#include "engine/Math.h"
#include "engine/Object.h"
#include "gameplay/IKickHitReceiver.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class GameObject;
class Outline;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class ExplosiveBarrel final : public Maps::MapObject, public IWeaponHitReceiver, public IKickHitReceiver {
    RAILSHOT_TYPE(ExplosiveBarrel, "Classes.Impl.Gameplay.ExplosiveBarrel")

public:
    /// The visible barrel, hidden when it explodes.
    Engine::Ref<Engine::GameObject> Model;
    /// An inactive explosion object copied at the anchor (the barrel itself without one).
    Engine::Ref<Engine::GameObject> ExplosionTemplate;
    Engine::Ref<Engine::Transform> ExplosionAnchor;
    /// A fixed kick impulse; zero selects the one made of the two forces below.
    Engine::Vector3 CustomKickForce{0, 0, 0};
    /// Where the kick's impulse acts; the kicking foot when unset.
    Engine::Ref<Engine::Transform> CustomKickPosition;
    float KickForwardForce = 6;
    float KickUpForce = 5;
    bool IsStaticBeforeKick = false;

    bool IsExploded() const { return isExploded; }
    /// Some barrel exploded since the last map load.
    static bool WasExplodedInThisRun();
    /// A new game session: no barrel has exploded.
    static void ResetWasExplodedInThisRun();

    bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                          const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) override;
    bool OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) override;
    void OnKickHit(IKick& kick) override;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Update() override;

private:
    void OnMapWillLoad(Maps::MapLoadMode mode);
    bool IsStillStatic() const;
    void Explode();
    Engine::Vector3 KickImpulse(const IKick& kick) const;

    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<Engine::Outline> outline;
    bool isExploded = false;
};

}  // namespace Classes::Impl::Gameplay
