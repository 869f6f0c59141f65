/*
 * Declares the transform component, with local state as the source of truth and world state as a
 * cache. Setters in world space end up as local values, so a child keeps its local pose and moves
 * along when its parent moves. Reads of world values may trigger a recompute up the parent chain,
 * while writes only flag the subtree.
 */
#pragma once
// Position, rotation and scale of a scene object, local to its parent and in the world.
// World values are cached and recomputed lazily after a change above them.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Transform final : public Component {
    RAILSHOT_TYPE(Transform, "Engine.Transform")

public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(Vector3 value);
    void SetLocalRotation(Quaternion value);
    void SetLocalScale(Vector3 value);
    void SetLocalEulerAngles(Vector3 degrees);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    /// The world scale, ignoring skew.
    Vector3 lossyScale() const;
    void SetPosition(Vector3 value);
    void SetRotation(Quaternion value);
    void SetEulerAngles(Vector3 degrees);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    // Refers to the cache itself, so its contents change with a later recompute; copy the matrix
    // to keep a snapshot.
    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;

    // By default the delta is in the object's own axes, unaffected by scale.
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vec3::Up);

    Transform* parent() const;
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* newParent, bool worldPositionStays = true);

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void Recompute() const;

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    // Mutable so that const getters can refresh the cache; valid only while `dirty` is false.
    mutable Matrix4 worldMatrix{1.0f};
    mutable Quaternion worldRotation{1, 0, 0, 0};
    // Starts true, so the first world read computes the cache.
    mutable bool dirty = true;
};

}  // namespace Engine
