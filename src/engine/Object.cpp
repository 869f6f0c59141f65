/*
 * Ties each Object's lifetime to a registry slot: the constructors take one, the destructor gives
 * it back, and a handle resolves only while its generation matches the slot's.
 */
#include "engine/Object.h"

namespace Engine {

Handle ObjectRegistry::Register(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& slot = slots[index];
    slot.object = object;
    // Generation 0 marks an empty handle, so a counter that wraps skips to 1.
    if (++slot.generation == 0) slot.generation = 1;
    ++liveCount;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    // An already released handle stops here, so its slot cannot enter freeSlots twice.
    if (Resolve(handle) == nullptr) return;
    Slot& slot = slots[handle.index];
    slot.object = nullptr;
    // Bump now so that refs die at once even before the slot is reused.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots.push_back(handle.index);
    --liveCount;
}

Object::Object() : handle(ObjectRegistry::Register(this)) {}

Object::Object(std::string name_) : name(std::move(name_)), handle(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(handle); }

}  // namespace Engine
