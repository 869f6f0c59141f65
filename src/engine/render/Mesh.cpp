/*
 * Derives bounds, smooth normals and blended bone matrices from a mesh's arrays, and checks that
 * those arrays fit together. Normals and skinning index the arrays unchecked, so indices must be
 * in range beforehand. Nothing here raises the version.
 */
#include "engine/render/Mesh.h"

#include <limits>

namespace Engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Inverted limits let the first vertex replace both.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2.
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vector3 a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outwards.
        Vector3 n = glm::cross(b - a, c - a);
        // The cross product is as long as twice the triangle's area, so larger triangles pull a
        // shared vertex's normal harder.
        for (int k = 0; k < 3; ++k) normals[indices[t + k]] += n;
    }
    for (auto& n : normals) n = Vec::Normalized(n);
}

bool Mesh::IsValid(std::string* problem) const {
    auto fail = [&](const char* what) {
        if (problem) *problem = what;
        return false;
    };
    if (positions.empty()) return fail("no vertices");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    if (!normals.empty() && normals.size() != positions.size()) return fail("normal count differs from vertex count");
    if (!uvs.empty() && uvs.size() != positions.size()) return fail("texture coordinate count differs from vertex count");
    if (boneIndices.size() != boneWeights.size()) return fail("bone index and weight counts differ");
    if (!boneIndices.empty() && boneIndices.size() != positions.size()) return fail("bone weight count differs from vertex count");
    for (uint32_t i : indices)
        if (i >= positions.size()) return fail("index out of range");
    // Without bind poses there is no count to check against, and such a mesh passes; SkinMatrix
    // treats bones it cannot find as the identity.
    for (auto& b : boneIndices)
        for (uint8_t i : b)
            if (i >= bindPoses.size() && !bindPoses.empty()) return fail("bone index out of range");
    return true;
}

Matrix4 Mesh::SkinMatrix(size_t vertex, const std::vector<Matrix4>& bones) const {
    const auto& index = boneIndices[vertex];
    const Vector4 weight = boneWeights[vertex];
    auto bone = [&](int k) { return index[k] < bones.size() ? bones[index[k]] : Matrix4(1.0f); };
    // Weights are used as given and should sum to 1, or the vertex is scaled as well as moved.
    return bone(0) * weight.x + bone(1) * weight.y + bone(2) * weight.z + bone(3) * weight.w;
}

}  // namespace Engine
