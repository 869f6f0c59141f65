/*
 * Builds six normalized clip planes by adding and subtracting matrix rows, then tests a box
 * against each until one excludes it.
 */
#include "engine/render/Frustum.h"

namespace Engine {

Frustum::Frustum(const Matrix4& m) {
    // Rows of the matrix (glm is column-major: m[column][row]).
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (auto& p : planes) {
        float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const auto& p : planes) {
        Vector3 n(p);
        // The box's reach along the normal: extents (1, 2, 3) and normal (0, 1, 0) give 2.
        float radius = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace Engine
