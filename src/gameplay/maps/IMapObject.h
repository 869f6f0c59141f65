#pragma once
#include <string>

#include "gameplay/maps/MapLoadMode.h"

namespace Classes::Impl::Gameplay::Maps {

/// A scripted object of a map: runs, door motions and slow-motion phases find it by Guid, and
/// it is set up each time its map is loaded.
class IMapObject {
public:
    virtual ~IMapObject() = default;
    virtual const std::string& Guid() const = 0;
    virtual void OnMapLoaded(MapLoadMode loadMode) = 0;
};

}  // namespace Classes::Impl::Gameplay::Maps
