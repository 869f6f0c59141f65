#pragma once
// Many small meshes moved into world space on the CPU and drawn with one call (a software
// rasterizer pays per instance). The result is kept: while the same meshes are drawn with the
// same poses and colours, nothing is transformed or uploaded again. Renderer files only (GL).
#include <memory>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/FacingTriangles.h"
#include "engine/render/GLObjects.h"

namespace Engine {

class MergedMesh {
public:
    /// Makes the mesh hold `items` (skinned ones posed on the CPU); false when it already did.
    bool Update(const std::vector<const DrawItem*>& items);
    /// Leaves in the index list only the triangles that face `eye` (`side` as FacingTriangles
    /// takes it), or all of them when `cullBackFaces` is false.
    void SelectTriangles(bool cullBackFaces, Vector3 eye, float side);
    void Bind() const { buffers.Bind(); }
    GLsizei IndexCount() const { return buffers.IndexCount(); }

    int lastUsedFrame = 0;

private:
    /// What the items look like: their meshes, poses and colours, compared bit for bit.
    static void Describe(const std::vector<const DrawItem*>& items, std::vector<float>& out);
    void Build(const std::vector<const DrawItem*>& items);

    GL::WorldMesh buffers;
    FacingTriangles triangles;
    // What the index list holds now: every triangle (no eye), or those facing this eye from
    // this side. A still camera over an unchanged mesh writes nothing.
    struct Selection {
        bool all = true;
        Vector3 eye{0};
        float side = 0;
        bool operator==(const Selection&) const = default;
    };
    Selection written;
    std::vector<float> signature, candidate;
    // Holds the meshes so that their addresses in the signature stay theirs.
    std::vector<std::shared_ptr<const Mesh>> meshes;
};

}  // namespace Engine
