#pragma once
// Base of every scripted map object: a persistent identifier saved with the map template and
// a set-up step run when the map is loaded.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "gameplay/maps/IMapObject.h"

namespace Classes::Impl::Gameplay::Maps {

class MapObject : public Engine::Component, public IMapObject {
    RAILSHOT_TYPE(MapObject, "Classes.Impl.Gameplay.Maps.MapObject")

public:
    const std::string& Guid() const override { return guid; }
    void SetGuid(std::string value) { guid = std::move(value); }

    /// Not virtual: the body first, then the kind's own set-up.
    void OnMapLoaded(MapLoadMode loadMode) final;

    virtual void SetupRigidbodyIfNeeded(MapLoadMode loadMode);
    virtual void Setup(MapLoadMode /*loadMode*/) {}
    virtual void OnWillDestroyMap() {}
    /// Edit-time validation: makes sure the object has an identifier on its map.
    virtual void OnValidate();

    void Visit(Engine::FieldVisitor& v) override { v("guid", guid); }

    /// The pose of the physics body when the map was set up (the moving-platform state joins
    /// it once platforms exist).
    struct StartPose {
        bool recorded = false;
        Engine::Vector3 position{0, 0, 0};
        Engine::Quaternion rotation{1, 0, 0, 0};
        bool isKinematic = false;
    };
    const StartPose& StartBodyPose() const { return startPose; }

protected:
    std::string guid;
    StartPose startPose;
};

}  // namespace Classes::Impl::Gameplay::Maps
