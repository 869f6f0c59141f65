#pragma once
// A room of a map: the player keeps the room it stands in. Hiding rooms at the end of a level
// extends this class.
#include <vector>

#include "engine/Component.h"

namespace Classes::Impl::Presentation {

class Room final : public Engine::Component {
    RAILSHOT_TYPE(Room, "Classes.Impl.Presentation.Room")

public:
    std::vector<Engine::Ref<Room>> ConnectedRooms;

    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::Presentation
