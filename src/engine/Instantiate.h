#pragma once
// Copies of object trees. Authored fields are copied through the components' Visit;
// references that point inside the copied tree are remapped to their copies, references
// outside it are kept.
#include <memory>

#include "engine/CloneMap.h"
#include "engine/Math.h"

namespace Engine {

class GameObject;
class Object;
class Scene;
class Transform;

/// A copy of `source` and its children that belongs to no scene and is not woken.
std::unique_ptr<GameObject> CloneTree(const GameObject& source, CloneMap* map = nullptr);

/// Copies `source` into the active scene (or under `parent`), named "<name>(Clone)". The copy
/// wakes when it is active.
GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

/// Copies every authored field of `source` into `destination` (same type), remapping
/// references through `map`.
class Component;
void CopyFields(const Component& source, Component& destination, const CloneMap& map);
/// The same for any object with a Visit (assets, authored records): `visit` visits
/// `destination`; references are kept.
class FieldVisitor;
void CopyVisitedFields(const void* source, void* destination, void (*visit)(void* object, FieldVisitor&));

}  // namespace Engine
