#pragma once
// A capsule: `height` is measured end to end along `direction` (0 x, 1 y, 2 z) and is never
// less than twice the radius.
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
    RAILSHOT_TYPE(CapsuleCollider, "Engine.CapsuleCollider")

public:
    Vector3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetCenter(Vector3 value);
    void SetRadius(float value);
    void SetHeight(float value);
    /// 0 x, 1 y, 2 z; other values are refused with a warning.
    void SetDirection(int value);

    Shape Describe() const override;
    void Visit(FieldVisitor& v) override;

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
