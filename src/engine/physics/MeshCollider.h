#pragma once
// A static triangle mesh (level geometry). It never moves with a dynamic body; on an object
// with a body it stays static and follows its transform.
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider final : public Collider {
    RAILSHOT_TYPE(MeshCollider, "Engine.MeshCollider")

public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    /// Three vertex indices per triangle; triangles with an index out of range are dropped.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    Shape Describe() const override;
    void Visit(FieldVisitor& v) override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace Engine
