/*
 * Announces the use of a map object: first to the object's own listeners, then to AnyUsed, then
 * through the authored calls. InvokeMethod passes a null user, so listeners must accept one.
 */
#include "gameplay/Usable.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Gameplay {

constinit Engine::Event<Usable*, Engine::GameObject*> Usable::AnyUsed;

void Usable::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("OnUsed", OnUsed);
}

void Usable::Use(Engine::GameObject* user) { RaiseUsed(user); }

bool Usable::InvokeMethod(std::string_view method) {
    if (method != "Use") return false;
    Use(nullptr);
    return true;
}

void Usable::RaiseUsed(Engine::GameObject* user) {
    Used.Raise(user);
    AnyUsed.Raise(this, user);
    Engine::ButtonCall::InvokeAll(OnUsed, fmt::format("Usable '{}'", gameObject().Name()), "OnUsed");
}

Usable* Usable::Around(Engine::GameObject& object) {
    Usable* usable = object.GetComponentInParent<Usable>();
    if (!usable) return nullptr;
    const Maps::Map* map = Maps::Map::Loaded();
    // A usable on the map's root would otherwise count for each object that has no nearer one.
    if (map && &usable->gameObject() == &map->gameObject()) return nullptr;
    return usable;
}

Usable* Usable::FindInLoadedMap(const std::string& guid) {
    Maps::Map* map = Maps::Map::Loaded();
    // An empty guid is refused, or it would match a usable whose own guid is empty.
    if (!map || guid.empty()) return nullptr;
    std::vector<Usable*> usables;
    map->gameObject().GetComponentsInChildren(usables, false);
    for (Usable* u : usables)
        if (u->IsActiveAndEnabled() && u->Guid() == guid) return u;
    return nullptr;
}

}  // namespace Classes::Impl::Gameplay
