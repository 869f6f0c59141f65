#include "gameplay/maps/MapObject.h"

#include "engine/GameObject.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Gameplay::Maps {

void MapObject::OnMapLoaded(MapLoadMode loadMode) {
    SetupRigidbodyIfNeeded(loadMode);
    Setup(loadMode);
}

void MapObject::SetupRigidbodyIfNeeded(MapLoadMode loadMode) {
    if (loadMode != MapLoadMode::Instantiated) return;
    startPose.recorded = true;
    startPose.position = transform().position();
    startPose.rotation = transform().rotation();
}

void MapObject::OnValidate() {
    if (Map* map = gameObject().GetComponentInParent<Map>()) map->CheckMapObjectId(this);
}

}  // namespace Classes::Impl::Gameplay::Maps
