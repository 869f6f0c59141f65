#pragma once
// The base of every collider: a shape on a scene object, solid or a trigger. The shape is
// scaled by the object's world scale. A collider belongs to the rigid body found on its object
// or its nearest parent; without one it is static (moving it moves the static shape).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
    RAILSHOT_TYPE(Collider, "Engine.Collider")

public:
    /// The shape in the object's local space, before the object's scale.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule, Mesh };
        Kind kind = Kind::Box;
        Vector3 center{0, 0, 0};
        Vector3 size{1, 1, 1};  // box
        float radius = 0.5f;    // sphere, capsule
        float height = 2.0f;    // capsule, end to end
        int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
        const std::vector<Vector3>* vertices = nullptr;  // mesh
        const std::vector<int>* triangles = nullptr;     // mesh, three indices a triangle
    };
    virtual Shape Describe() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    /// The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this after a change of their shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;  // set while the collider is in a physics world
    int slot = -1;
    bool isTrigger_ = false;
};

}  // namespace Engine
