/*
 * Adds the type info of the collider, body, joint and character motor components to the
 * TypeRegistry, one call per class. The calls don't use each other's results, and a new component
 * class needs its own line to be registered here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register(TypeInfoOf<BoxCollider>());
    TypeRegistry::Register(TypeInfoOf<SphereCollider>());
    TypeRegistry::Register(TypeInfoOf<CapsuleCollider>());
    TypeRegistry::Register(TypeInfoOf<MeshCollider>());
    TypeRegistry::Register(TypeInfoOf<Rigidbody>());
    TypeRegistry::Register(TypeInfoOf<FixedJoint>());
    TypeRegistry::Register(TypeInfoOf<CharacterJoint>());
    TypeRegistry::Register(TypeInfoOf<KinematicCharacterMotor>());
}

}  // namespace Engine
