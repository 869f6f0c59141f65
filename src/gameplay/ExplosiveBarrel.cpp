/*
 * Runs a barrel that can be kicked loose and shot. It starts kinematic; a kick makes its body
 * simulated, which also ends the static state that refuses shots. An accepted shot hides the model
 * and spawns the explosion. Besides its own exploded state, a barrel sets a flag shared by the
 * barrels of the runtime, which enabled barrels clear when a map is about to load.
 */
#include "gameplay/ExplosiveBarrel.h"

#include "engine/GameObject.h"
#include "engine/PerRuntime.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "gameplay/Events.h"
#include "gameplay/Explosion.h"
#include "gameplay/IKick.h"

namespace Classes::Impl::Gameplay {
namespace {
constinit const Engine::PerRuntime<bool> wasExplodedInThisRun{};  // in the current runtime
}  // namespace

bool ExplosiveBarrel::WasExplodedInThisRun() { return wasExplodedInThisRun.ValueOr(false); }

void ExplosiveBarrel::ResetWasExplodedInThisRun() { wasExplodedInThisRun.Set(false); }

void ExplosiveBarrel::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("Model", Model);
    v("ExplosionTemplate", ExplosionTemplate);
    v("ExplosionAnchor", ExplosionAnchor);
    v("CustomKickForce", CustomKickForce);
    v("CustomKickPosition", CustomKickPosition);
    v("KickForwardForce", KickForwardForce);
    v("KickUpForce", KickUpForce);
    v("IsStaticBeforeKick", IsStaticBeforeKick);
}

void ExplosiveBarrel::Awake() {
    body = gameObject().GetComponent<Engine::Rigidbody>();
    // Held in place until OnKickHit releases it; IsStillStatic reads this same kinematic state.
    if (Engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
    outline = gameObject().GetComponentInChildren<Engine::Outline>(true);
}

// The barrels of the map being replaced clear the flag for the next one.
void ExplosiveBarrel::OnEnable() { Events::MapWillLoad.Add(this, &ExplosiveBarrel::OnMapWillLoad); }

void ExplosiveBarrel::OnDisable() { Events::MapWillLoad.Remove(this, &ExplosiveBarrel::OnMapWillLoad); }

void ExplosiveBarrel::OnMapWillLoad(Maps::MapLoadMode) { ResetWasExplodedInThisRun(); }

void ExplosiveBarrel::Setup(Maps::MapLoadMode) {
    isExploded = false;
    if (Engine::GameObject* model = Model.Get()) model->SetActive(true);
    // Sets the outline at once from the restored state instead of leaving it to the next frame.
    Update();
}

// A barrel marked static that has no rigidbody stays static for good, as OnKickHit cannot release
// it.
bool ExplosiveBarrel::IsStillStatic() const {
    const Engine::Rigidbody* b = body.Get();
    return IsStaticBeforeKick && (!b || b->isKinematic());
}

// The outline follows whether a shot would count: off while static, on once kicked or when never
// marked static. After the explosion it is left alone, so it stays off.
void ExplosiveBarrel::Update() {
    if (isExploded) return;
    if (Engine::Outline* o = outline.Get()) o->SetEnabled(!IsStillStatic());
}

bool ExplosiveBarrel::IsValidWeaponHit(const Engine::RaycastHit&, const std::vector<Engine::RaycastHit>&,
                                       const std::vector<IWeaponHitReceiver*>&, int) {
    return !isExploded && !IsStillStatic();
}

// Repeats the checks of IsValidWeaponHit, so a second hit on an exploded barrel returns false and
// spawns nothing. The shot is not blocked in either case.
bool ExplosiveBarrel::OnWeaponHit(Weapon&, const Engine::RaycastHit&, bool& blockFutherHits, int) {
    blockFutherHits = false;
    if (isExploded || IsStillStatic()) return false;
    Explode();
    return true;
}

void ExplosiveBarrel::Explode() {
    isExploded = true;
    wasExplodedInThisRun.Get() = true;
    if (Engine::GameObject* model = Model.Get()) model->SetActive(false);
    if (Engine::Outline* o = outline.Get()) o->SetEnabled(false);
    const Engine::GameObject* explosion = ExplosionTemplate.Get();
    // Without a template the barrel still counts as exploded and stays hidden; only the blast is
    // left out.
    if (!explosion) return;
    const Engine::Transform& at = ExplosionAnchor ? *ExplosionAnchor : transform();
    Explosion::Spawn(*explosion, at.position(), Engine::QuatIdentity());
}

// The height difference is removed before normalizing, so it cannot weaken the horizontal push.
// With the kicker at (0, 0, 0), the barrel at (3, 1, 4) and the default forces, away becomes (3,
// 0, 4), its direction (0.6, 0, 0.8), and the impulse (3.6, 5, 4.8).
Engine::Vector3 ExplosiveBarrel::KickImpulse(const IKick& kick) const {
    if (!Engine::Vec::Equal(CustomKickForce, Engine::Vec3::Zero)) return CustomKickForce;
    Engine::Vector3 away = transform().position() - kick.KickBodyPosition();
    away.y = 0;
    Engine::Vector3 impulse = Engine::Vec::Normalized(away) * KickForwardForce;
    impulse.y = KickUpForce;
    return impulse;
}

void ExplosiveBarrel::OnKickHit(IKick& kick) {
    Engine::Rigidbody* b = body.Get();
    if (!b || isExploded) return;
    const Engine::Transform* foot = kick.KickFeet();
    // The custom point wins, then the foot, then the kicker's body position when there is no foot.
    const Engine::Vector3 point = CustomKickPosition ? CustomKickPosition->position()
                                  : foot            ? foot->position()
                                                    : kick.KickBodyPosition();
    // Must come before the impulse, because a kinematic body does not respond to forces.
    b->SetIsKinematic(false);
    b->AddForceAtPosition(KickImpulse(kick), point, Engine::ForceMode::Impulse);
    b->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
}

}  // namespace Classes::Impl::Gameplay
