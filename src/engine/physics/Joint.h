#pragma once
// The base of joints between the rigid body on this object and `connectedBody` (or the world
// when none). The joint's frame is `anchor` and `axis` in this object's local space; the
// connected side keeps the relative pose the two bodies had when the joint was first built.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
    RAILSHOT_TYPE(Joint, "Engine.Joint")

public:
    enum class Kind { Fixed, Character };
    virtual Kind kind() const = 0;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 value);
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 value);
    /// Whether the two joined bodies collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    int slot = -1;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0, 0, 0};
    Vector3 axis_{1, 0, 0};
    bool enableCollision_ = false;
};

}  // namespace Engine
