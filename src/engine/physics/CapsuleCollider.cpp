/*
 * Keeps a capsule's authored dimensions and describes them as a shape for physics. The setters
 * store a value, then call ShapeChanged, which does nothing until the collider is in a world.
 * Visit hands the raw fields to a visitor, so Describe repeats the limits.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Engine {

void CapsuleCollider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    radius_ = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height_ = std::max(0.0f, value);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) {
        Log::Warning("CapsuleCollider '{}': direction {} is not 0, 1 or 2", gameObject().Name(), value);
        return;
    }
    direction_ = value;
    ShapeChanged();
}

Collider::Shape CapsuleCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = center_;
    s.radius = std::max(0.0f, radius_);
    // Two radii is the shortest capsule: radius 0.5 with height 0.6 is described as height 1.
    s.height = std::max(height_, 2 * s.radius);
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

void CapsuleCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
}

}  // namespace Engine
