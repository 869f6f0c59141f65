/*
 * Hides a room when the final door is kicked, unless Awake found a final door among its children.
 */
#include "presentation/Room.h"

#include "engine/GameObject.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;

void Room::Visit(Engine::FieldVisitor& v) { v("ConnectedRooms", ConnectedRooms); }

void Room::Awake() {
    std::vector<Gameplay::Door*> doors;
    gameObject().GetComponentsInChildren(doors, true);
    for (const Gameplay::Door* door : doors)
        if (door->IsFinalDoor) isFinalRoom = true;
    Events::DoorKicked.Add(this, &Room::OnDoorKicked);
}

void Room::OnDestroy() { Events::DoorKicked.Remove(this, &Room::OnDoorKicked); }

void Room::OnDoorKicked(Gameplay::Door* door) {
    // The kicked door may be null or an ordinary one; both leave the room as it is.
    if (door && door->IsFinalDoor && !isFinalRoom) gameObject().SetActive(false);
}

}  // namespace Classes::Impl::Presentation
