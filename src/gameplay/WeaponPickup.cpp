/*
 * Keeps the visible model in step with whether the weapon is still there. Changes go through
 * SetHasWeapon, which stores the flag and refreshes the models, and both Awake and Setup use it to
 * put the weapon back. Overlap is an independent search that reads no instance state.
 */
#include "gameplay/WeaponPickup.h"

#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace Classes::Impl::Gameplay {

void WeaponPickup::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("IsInvisible", IsInvisible);
    v("Weapon", Weapon);
    v("Models", Models);
}

std::vector<Engine::Collider*> WeaponPickup::Overlap(Engine::Vector3 position, float radiusFactor) {
    const int layer = Engine::PhysicsLayers::FromName(LayerName);
    // An unknown layer name gives a negative number, and shifting by that would be undefined.
    if (layer < 0) return {};
    return Engine::Physics::OverlapCapsule(position, position + Engine::Vector3(0, OverlapHeight, 0),
                                           OverlapRadius * radiusFactor, 1 << layer,
                                           Engine::QueryTriggerInteraction::Collide);
}

void WeaponPickup::SetHasWeapon(bool value) {
    hasWeapon = value;
    UpdateModels();
}

void WeaponPickup::Awake() { SetHasWeapon(true); }

void WeaponPickup::Setup(Maps::MapLoadMode) { SetHasWeapon(true); }

// Later changes to Weapon or IsInvisible show only after the next call.
void WeaponPickup::UpdateModels() {
    for (const WeaponModel& m : Models)
        if (Engine::GameObject* model = m.Model.Get()) model->SetActive(m.Type == Weapon && !IsInvisible && hasWeapon);
}

}  // namespace Classes::Impl::Gameplay
