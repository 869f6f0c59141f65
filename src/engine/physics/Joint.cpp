/*
 * Puts the joint into the physics world while it is enabled. The setters store their value and go
 * through Changed, so a live joint is rebuilt for each setter called, while one outside a world
 * just keeps the values for its next OnEnable.
 */
#include "engine/physics/Joint.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Rigidbody* Joint::connectedBody() const { return connectedBody_.Get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed();
}

void Joint::SetAnchor(Vector3 value) {
    anchor_ = value;
    Changed();
}

void Joint::SetAxis(Vector3 value) {
    axis_ = value;
    Changed();
}

void Joint::SetEnableCollision(bool value) {
    enableCollision_ = value;
    Changed();
}

void Joint::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("connectedBody", connectedBody_);
    v("anchor", anchor_);
    v("axis", axis_);
    v("enableCollision", enableCollision_);
}

void Joint::OnEnable() { Runtime::Current().Service<PhysicsWorld>().AddJoint(*this); }

void Joint::OnDisable() {
    if (world) world->RemoveJoint(*this);
}

void Joint::Changed() {
    if (!world) return;
    // A changed joint is built again from the current poses.
    PhysicsWorld* w = world;
    // The local copy keeps the world reachable for AddJoint whatever RemoveJoint does to the
    // member.
    w->RemoveJoint(*this);
    w->AddJoint(*this);
}

}  // namespace Engine
