/*
 * Clones through the registered type: creates a blank instance, then copies the visited fields, so
 * members that Visit leaves out keep their initial values.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include "engine/Instantiate.h"

namespace Engine {

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::CloneBehaviour() const {
    const TypeInfo& type = GetTypeInfo();
    if (!type.create) return nullptr;
    std::unique_ptr<Object> created(type.create());
    auto* copy = dynamic_cast<StateMachineBehaviour*>(created.get());
    if (!copy) return nullptr;
    // Lets go before result takes over, so the object has one owner.
    created.release();
    std::unique_ptr<StateMachineBehaviour> result(copy);
    CopyVisitedFields(this, copy, [](void* o, FieldVisitor& v) { static_cast<StateMachineBehaviour*>(o)->Visit(v); });
    return result;
}

}  // namespace Engine
