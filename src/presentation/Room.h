#pragma once
// A room of a map: the player keeps the room it stands in. The room that holds the level's
// final door is the final room; when that door is kicked every other room hides itself, so only
// the final room (and what lies beyond its door) is drawn while the level ends.
#include <vector>

#include "engine/Component.h"

namespace Classes::Impl::Gameplay {
class Door;
}

namespace Classes::Impl::Presentation {

class Room final : public Engine::Component {
    RAILSHOT_TYPE(Room, "Classes.Impl.Presentation.Room")

public:
    std::vector<Engine::Ref<Room>> ConnectedRooms;

    /// Whether a door under the room is the level's final door (decided when it is created).
    bool IsFinalRoom() const { return isFinalRoom; }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDoorKicked(Gameplay::Door* door);

    bool isFinalRoom = false;
};

}  // namespace Classes::Impl::Presentation
