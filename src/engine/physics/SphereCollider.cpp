/*
 * Defines a sphere shape for the physics code, whose setters report each change through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace Engine {

void SphereCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}

Collider::Shape SphereCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = center_;
    // Clamped again because Visit hands radius_ to the visitor directly, bypassing SetRadius.
    s.radius = std::max(0.0f, radius_);
    return s;
}

void SphereCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", center_);
    v("radius", radius_);
}

}  // namespace Engine
