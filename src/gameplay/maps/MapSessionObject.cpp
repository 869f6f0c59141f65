#include "gameplay/maps/MapSessionObject.h"

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Gameplay::Maps {

Engine::GameObject& MapSessionObject::Mark(Engine::GameObject& object) {
    if (!object.GetComponent<MapSessionObject>()) object.AddComponent<MapSessionObject>();
    return object;
}

void MapSessionObject::DetachIntoWorld(Engine::GameObject& object) {
    object.SetParent(nullptr, true);
    Mark(object);
}

void MapSessionObject::DestroyAll() {
    for (MapSessionObject* marker : Engine::FindObjectsOfType<MapSessionObject>(true))
        Engine::Destroy(&marker->gameObject());
}

void MapSessionObject::OnEnable() { Events::MapWillLoad.Add(this, &MapSessionObject::OnMapWillLoad); }

void MapSessionObject::OnDisable() { Events::MapWillLoad.Remove(this, &MapSessionObject::OnMapWillLoad); }

void MapSessionObject::OnMapWillLoad(MapLoadMode) { Engine::Destroy(&gameObject()); }

}  // namespace Classes::Impl::Gameplay::Maps
