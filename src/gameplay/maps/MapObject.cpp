/*
 * Runs a map object's set-up on load, recording the body's start pose before the virtual Setup,
 * which can therefore already read it.
 */
#include "gameplay/maps/MapObject.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Gameplay::Maps {

void MapObject::OnMapLoaded(MapLoadMode loadMode) {
    SetupRigidbodyIfNeeded(loadMode);
    Setup(loadMode);
}

void MapObject::SetupRigidbodyIfNeeded(MapLoadMode loadMode) {
    Engine::Rigidbody* body = gameObject().GetComponent<Engine::Rigidbody>();
    // A restarted load keeps the pose taken at instantiation; without a body nothing is recorded.
    if (!body || loadMode != MapLoadMode::Instantiated) return;
    startPose.recorded = true;
    startPose.position = body->position();
    startPose.rotation = body->rotation();
    startPose.isKinematic = body->isKinematic();
}

void MapObject::OnValidate() {
    if (Map* map = gameObject().GetComponentInParent<Map>()) map->CheckMapObjectId(this);
}

}  // namespace Classes::Impl::Gameplay::Maps
