/*
 * Holds a box's centre and size and describes them as a collider shape; the setters store first,
 * then call ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

namespace Engine {

void BoxCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 value) {
    size_ = glm::abs(value);
    ShapeChanged();
}

Collider::Shape BoxCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = center_;
    // Visit exposes size_ without SetSize, so the sign is dropped here too.
    s.size = glm::abs(size_);
    return s;
}

void BoxCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", center_);
    v("size", size_);
}

}  // namespace Engine
