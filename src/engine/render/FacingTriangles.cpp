#include "engine/render/FacingTriangles.h"

#include <cmath>

namespace Engine {

void FacingTriangles::Clear() {
    faces.clear();
    indices.clear();
}

void FacingTriangles::Add(Vector3 a, Vector3 b, Vector3 c, uint32_t ia, uint32_t ib, uint32_t ic) {
    Vector3 n = glm::cross(b - a, c - a);
    float length = glm::length(n);
    n = length > 0 ? n / length : Vector3(0);
    faces.push_back({n, glm::dot(n, a), (a + b + c) / 3.0f});
    indices.insert(indices.end(), {ia, ib, ic});
}

std::span<const uint32_t> FacingTriangles::Select(Vector3 eye, float side) {
    selected.resize(indices.size());  // keeps its length from frame to frame: no clearing
    uint32_t* out = selected.data();
    const uint32_t* triangle = indices.data();
    for (const Face& face : faces) {
        // The eye's distance in front of the plane; a triangle behind it by more than a sliver
        // of the viewing distance cannot be front-facing on screen. Written whether kept or
        // not (no branch); a kept one moves the end on.
        float distance = side * (face.normal.x * eye.x + face.normal.y * eye.y + face.normal.z * eye.z - face.offset);
        float away = std::abs(eye.x - face.center.x) + std::abs(eye.y - face.center.y) + std::abs(eye.z - face.center.z);
        out[0] = triangle[0];
        out[1] = triangle[1];
        out[2] = triangle[2];
        out += distance >= -1e-4f * away ? 3 : 0;
        triangle += 3;
    }
    return {selected.data(), size_t(out - selected.data())};
}

}  // namespace Engine
