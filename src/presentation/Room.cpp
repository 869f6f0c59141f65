#include "presentation/Room.h"

#include "engine/GameObject.h"

namespace Classes::Impl::Presentation {

void Room::Visit(Engine::FieldVisitor& v) { v("ConnectedRooms", ConnectedRooms); }

}  // namespace Classes::Impl::Presentation
