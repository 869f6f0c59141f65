/*
 * Declares a sphere collider that stores a centre and radius, by default 0.5 around the origin,
 * and turns them into a Shape whenever Describe is called.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
    RAILSHOT_TYPE(SphereCollider, "Engine.SphereCollider")

public:
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(Vector3 value);
    /// Negative radii are taken as 0.
    void SetRadius(float value);

    Shape Describe() const override;
    void Visit(FieldVisitor& v) override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace Engine
