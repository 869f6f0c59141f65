/*
 * A box collider whose centre and size are read through plain getters but changed through setters,
 * because each change must be followed by a ShapeChanged call.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
    RAILSHOT_TYPE(BoxCollider, "Engine.BoxCollider")

public:
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    void SetCenter(Vector3 value);
    /// Negative extents are taken as their absolute value.
    void SetSize(Vector3 value);

    Shape Describe() const override;
    void Visit(FieldVisitor& v) override;

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace Engine
