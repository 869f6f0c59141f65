/*
 * Implements a scene object's transform: local values are stored, and world values are derived
 * from them on demand. The setters write the local fields, directly or after converting a world
 * value through the parent, and then call MarkDirty. World getters go through Recompute, which
 * rebuilds the cached matrix and rotation from the parent's. The hierarchy itself is held by the
 * GameObjects; parent, child and search calls only translate between the two classes.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace Engine {

Transform& Component::transform() const { return owner->transform(); }

Vector3 Transform::localEulerAngles() const { return Rotation::ToEuler(localRotation_); }

void Transform::SetLocalPosition(Vector3 value) {
    localPosition_ = value;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion value) {
    // Normalized on the way in, because the rotation maths here relies on unit quaternions and
    // repeated Rotate calls would otherwise pile up rounding drift.
    localRotation_ = Rotation::Normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 value) {
    localScale_ = value;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Rotation::Euler(degrees)); }

void Transform::SetLocalPositionAndRotation(Vector3 position_, Quaternion rotation_) {
    localPosition_ = position_;
    localRotation_ = Rotation::Normalize(rotation_);
    MarkDirty();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    Recompute();
    return worldRotation;
}

Vector3 Transform::eulerAngles() const { return Rotation::ToEuler(rotation()); }

Vector3 Transform::lossyScale() const {
    // The matrix columns are the local axes in world space. Turning them back by the world
    // rotation and projecting, rather than taking their length, keeps the sign: a root with x
    // scale -2 reports -2.
    const Matrix4& m = localToWorldMatrix();
    Quaternion inv = Rotation::Inverse(rotation());
    // Scale along the object's own axes.
    return {glm::dot(Rotation::Rotate(inv, Vector3(m[0])), Vec3::Right),
            glm::dot(Rotation::Rotate(inv, Vector3(m[1])), Vec3::Up),
            glm::dot(Rotation::Rotate(inv, Vector3(m[2])), Vec3::Forward)};
}

void Transform::SetPosition(Vector3 value) {
    Transform* p = parent();
    // The inverse includes the parent's scale. Under an unrotated parent at x = 10 with scale 2,
    // world x = 14 becomes local x = 2.
    SetLocalPosition(p ? p->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(Quaternion value) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? Rotation::Inverse(p->rotation()) * value : value);
}

void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(Rotation::Euler(degrees)); }

void Transform::SetPositionAndRotation(Vector3 position_, Quaternion rotation_) {
    Transform* p = parent();
    if (p) {
        // Both values are converted before the single MarkDirty, so the subtree is walked once.
        localPosition_ = p->InverseTransformPoint(position_);
        localRotation_ = Rotation::Normalize(Rotation::Inverse(p->rotation()) * rotation_);
    } else {
        localPosition_ = position_;
        localRotation_ = Rotation::Normalize(rotation_);
    }
    MarkDirty();
}

Vector3 Transform::forward() const { return Rotation::Rotate(rotation(), Vec3::Forward); }
Vector3 Transform::right() const { return Rotation::Rotate(rotation(), Vec3::Right); }
Vector3 Transform::up() const { return Rotation::Rotate(rotation(), Vec3::Up); }

const Matrix4& Transform::localToWorldMatrix() const {
    Recompute();
    return worldMatrix;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::TransformDirection(Vector3 local) const { return Rotation::Rotate(rotation(), local); }

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return Rotation::Rotate(Rotation::Inverse(rotation()), world);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // With w = 0 the translation drops out, but unlike TransformDirection the scale still applies.
    return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion q = Rotation::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 direction = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (Vec::SqrMagnitude(direction) < 1e-12f) return;
    SetRotation(Rotation::LookRotation(direction, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().Parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return gameObject().ChildCount(); }

Transform* Transform::GetChild(size_t index) const { return &gameObject().Child(index)->transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject().FindChild(path);
    return found ? &found->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject().SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

void Transform::MarkDirty() {
    if (dirty) return;  // descendants of a dirty transform are dirty already
    dirty = true;
    for (auto& child : gameObject().Children()) child->transform().MarkDirty();
}

// Reading the parent's matrix first brings the ancestors up to date, so a transform turns clean
// only under clean ancestors. That is what allows MarkDirty to stop at one that is already dirty.
void Transform::Recompute() const {
    if (!dirty) return;
    Matrix4 local = TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* p = parent()) {
        worldMatrix = p->localToWorldMatrix() * local;
        worldRotation = Rotation::Normalize(p->rotation() * localRotation_);
    } else {
        worldMatrix = local;
        worldRotation = localRotation_;
    }
    dirty = false;
}

}  // namespace Engine
