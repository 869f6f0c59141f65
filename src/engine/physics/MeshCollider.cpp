/*
 * Keeps a triangle mesh as vertex and index lists, filters triangles on the way in, and lends the
 * lists to the physics world, which builds the shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_.clear();
    size_t dropped = 0;
    const int count = static_cast<int>(vertices_.size());
    // Stopping at i + 2 leaves out an incomplete last triangle: 7 indices give two triangles, and
    // the odd one counts as one more dropped.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    if (dropped || triangles.size() % 3)
        Log::Warning("MeshCollider '{}': dropped {} triangles with bad indices", gameObject().Name(),
                     dropped + (triangles.size() % 3 ? 1 : 0));
    ShapeChanged();
}

Collider::Shape MeshCollider::Describe() const {
    Shape s;
    s.kind = Shape::Kind::Mesh;
    // Pointers to the members, not copies, so the description must not outlive this collider.
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    return s;
}

void MeshCollider::Visit(FieldVisitor& v) {
    Collider::Visit(v);
    v("vertices", vertices_);
    v("triangles", triangles_);
}

}  // namespace Engine
