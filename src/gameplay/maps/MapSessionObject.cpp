#include "gameplay/maps/MapSessionObject.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Gameplay::Maps {

void MapSessionObject::OnEnable() { Events::MapWillLoad.Add(this, &MapSessionObject::OnMapWillLoad); }

void MapSessionObject::OnDisable() { Events::MapWillLoad.Remove(this, &MapSessionObject::OnMapWillLoad); }

void MapSessionObject::OnMapWillLoad(MapLoadMode) { Engine::Destroy(&gameObject()); }

}  // namespace Classes::Impl::Gameplay::Maps
