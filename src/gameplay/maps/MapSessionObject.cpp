#include "gameplay/maps/MapSessionObject.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Gameplay::Maps {
namespace {
// Every marker made in the runtime, in the order they were made (those gone read as null), so
// that a map load need not search the scenes for them.
constinit const Engine::PerRuntime<std::vector<Engine::Ref<MapSessionObject>>> markers{};
}  // namespace

MapSessionObject::MapSessionObject() {
    if (Engine::Runtime::HasCurrent()) markers.Get().emplace_back(this);
}

Engine::GameObject& MapSessionObject::Mark(Engine::GameObject& object) {
    if (!object.GetComponent<MapSessionObject>()) object.AddComponent<MapSessionObject>();
    return object;
}

void MapSessionObject::DetachIntoWorld(Engine::GameObject& object) {
    object.SetParent(nullptr, true);
    Mark(object);
}

void MapSessionObject::DestroyAll() {
    std::vector<Engine::Ref<MapSessionObject>>* known = markers.Find();
    if (!known) return;
    std::erase_if(*known, [](const Engine::Ref<MapSessionObject>& marker) { return !marker; });
    // Only objects of the loaded scenes: a marker on a template stays with it.
    for (const Engine::Ref<MapSessionObject>& marker : std::vector(*known))
        if (marker && marker->gameObject().GetScene()) Engine::Destroy(&marker->gameObject());
}

void MapSessionObject::OnEnable() { Events::MapWillLoad.Add(this, &MapSessionObject::OnMapWillLoad); }

void MapSessionObject::OnDisable() { Events::MapWillLoad.Remove(this, &MapSessionObject::OnMapWillLoad); }

void MapSessionObject::OnMapWillLoad(MapLoadMode) { Engine::Destroy(&gameObject()); }

}  // namespace Classes::Impl::Gameplay::Maps
