#pragma once
// Triangle meshes on the CPU: positions, normals, texture coordinates and optional skin
// weights (four bones a vertex). The renderer uploads them once and keeps the GPU copy.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;  // triangles, clockwise seen from the front
    /// Skinning: up to four bone indices and weights a vertex (empty for rigid meshes).
    std::vector<std::array<uint8_t, 4>> boneIndices;
    std::vector<Vector4> boneWeights;
    /// Bind poses: world-to-bone matrices of the skeleton at bind time.
    std::vector<Matrix4> bindPoses;

    bool IsSkinned() const { return !boneIndices.empty(); }
    /// The blend of the bone matrices that moves vertex `vertex` (skinned meshes; a bone index
    /// outside `bones` counts as the identity).
    Matrix4 SkinMatrix(size_t vertex, const std::vector<Matrix4>& bones) const;
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds GetBounds() const { return bounds; }
    /// Recomputes the bounds from the positions (called by the builders and loaders).
    void RecalculateBounds();
    /// Smooth normals from the triangles, for files that have none.
    void RecalculateNormals();
    /// Whether the arrays agree in length and every index is in range.
    bool IsValid(std::string* problem = nullptr) const;

    /// A number that changes when the renderer must upload again.
    uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

private:
    Bounds bounds;
    uint64_t version = 1;
};

}  // namespace Engine
