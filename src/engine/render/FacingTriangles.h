#pragma once
// The triangles of a mesh that are not turned away from a viewpoint. A software rasterizer
// transforms every vertex and sets up every triangle before it culls back faces; closed
// surfaces turn about half of their triangles away from the eye, and leaving them out of the
// index list spares that work. Which faces the rasterizer would cull depends only on where
// the eye is, not where it looks.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class FacingTriangles {
public:
    void Clear();
    /// Adds the triangle of indices `ia, ib, ic` at positions `a, b, c`.
    void Add(Vector3 a, Vector3 b, Vector3 c, uint32_t ia, uint32_t ib, uint32_t ic);
    /// The indices of the triangles whose front (`side` +1: the side cross(b - a, c - a) points
    /// to; -1 the other) is towards `eye`, in the order they were added. Triangles seen edge-on,
    /// within a rounding margin, are kept; degenerate ones are kept too; `side` 0 keeps all.
    std::span<const uint32_t> Select(Vector3 eye, float side);
    size_t TriangleCount() const { return faces.size(); }

private:
    struct Face {
        Vector3 normal;  // unit, or zero for a degenerate triangle
        float offset;    // dot(normal, a)
        Vector3 center;
    };
    std::vector<Face> faces;
    std::vector<uint32_t> indices, selected;
};

}  // namespace Engine
