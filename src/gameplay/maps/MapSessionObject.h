#pragma once
#include "engine/Component.h"
#include "gameplay/maps/MapLoadMode.h"

namespace Classes::Impl::Gameplay::Maps {

/// Marks an object outside a map's hierarchy that must not outlive the map it was spawned in:
/// it destroys itself when the next map starts loading.
class MapSessionObject final : public Engine::Component {
    RAILSHOT_TYPE(MapSessionObject, "Classes.Impl.Gameplay.Maps.MapSessionObject")

public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMapWillLoad(MapLoadMode mode);
};

}  // namespace Classes::Impl::Gameplay::Maps
