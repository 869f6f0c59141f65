#pragma once
// A door between rooms. Kicks, swings and baked motions extend this class.
#include "gameplay/maps/MapObject.h"

namespace Classes::Impl::Gameplay {

class Door : public Maps::MapObject {
    RAILSHOT_TYPE(Door, "Classes.Impl.Gameplay.Door")

public:
    /// Kicking it finishes the level.
    bool IsFinalDoor = false;

    void Visit(Engine::FieldVisitor& v) override {
        MapObject::Visit(v);
        v("IsFinalDoor", IsFinalDoor);
    }
};

}  // namespace Classes::Impl::Gameplay
