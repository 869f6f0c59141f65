#pragma once
#include "engine/Component.h"
#include "gameplay/maps/MapLoadMode.h"

namespace Engine {
class GameObject;
}

namespace Classes::Impl::Gameplay::Maps {

/// Marks an object outside a map's hierarchy that must not outlive the map it was spawned in:
/// it destroys itself when the next map starts loading. Everything a level puts into the world
/// (effects, decals, shell cases, bolts, parts and bodies thrown off, detached cameras) is
/// marked through `Mark` or `DetachIntoWorld`.
class MapSessionObject final : public Engine::Component {
    RAILSHOT_TYPE(MapSessionObject, "Classes.Impl.Gameplay.Maps.MapSessionObject")

public:
    MapSessionObject();

    /// Gives `object` the marker (once) and returns it.
    static Engine::GameObject& Mark(Engine::GameObject& object);
    /// Takes `object` out of its parent into the world, keeping its world pose, and marks it.
    static void DetachIntoWorld(Engine::GameObject& object);
    /// Destroys every marked object of the loaded scenes, inactive ones and those whose marker
    /// is disabled included (a marker listens only while enabled). The world calls it when a
    /// map starts loading.
    static void DestroyAll();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMapWillLoad(MapLoadMode mode);
};

}  // namespace Classes::Impl::Gameplay::Maps
