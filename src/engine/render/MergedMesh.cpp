/*
 * Bakes a list of draw items into one world-space vertex and index buffer, and redoes the work
 * only when the list's signature changes. Update compares signatures and rebuilds on a difference;
 * SelectTriangles then narrows the index list for the current eye, so it belongs after Update in a
 * frame. The CPU triangle list filled by the build is what that selection draws from.
 */
#include "engine/render/MergedMesh.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstring>

namespace Engine {
namespace {

void Append(std::vector<float>& out, const float* values, size_t count) { out.insert(out.end(), values, values + count); }

}  // namespace

void MergedMesh::Describe(const std::vector<const DrawItem*>& items, std::vector<float>& out) {
    out.clear();
    for (const DrawItem* item : items) {
        const Mesh* mesh = item->mesh.get();
        float identity[3];
        // The pointer's bytes travel inside floats, so the signature is only fit for comparing
        // bits, never as numbers.
        static_assert(sizeof(mesh) <= sizeof(identity));
        std::memcpy(identity, &mesh, sizeof(mesh));
        identity[2] = float(mesh->Version());
        Append(out, identity, 3);
        Append(out, glm::value_ptr(item->model), 16);
        Append(out, &item->color.r, 4);
        if (item->bones) {
            out.push_back(float(item->bones->size()));
            for (const Matrix4& bone : *item->bones) Append(out, glm::value_ptr(bone), 16);
        }
    }
}

bool MergedMesh::Update(const std::vector<const DrawItem*>& items) {
    Describe(items, candidate);
    // An empty list leaves no meshes held, so it is built again on each call and reported as
    // changed.
    if (!meshes.empty() && candidate.size() == signature.size() &&
        std::memcmp(candidate.data(), signature.data(), candidate.size() * sizeof(float)) == 0)
        return false;
    // Swapping keeps both allocations alive for the next comparison.
    std::swap(signature, candidate);
    Build(items);
    return true;
}

void MergedMesh::Build(const std::vector<const DrawItem*>& items) {
    static std::vector<GL::WorldVertex> vertices;  // scratch, shared by every merged mesh
    static std::vector<uint32_t> indices;
    vertices.clear();
    indices.clear();
    meshes.clear();
    for (const DrawItem* item : items) {
        const Mesh& mesh = *item->mesh;
        if (meshes.empty() || meshes.back() != item->mesh) meshes.push_back(item->mesh);
        // Shifts this item's indices past the vertices before it: after a mesh of 24 vertices, the
        // next one's index 0 becomes 24.
        auto base = uint32_t(vertices.size());
        const glm::mat3 itemNormalMatrix(item->model);
        const Color c = item->color;
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            bool skinned = item->bones && v < mesh.boneIndices.size();
            // The skin matrix replaces the item's model matrix, so the bones themselves must lead
            // to world space.
            Matrix4 model = skinned ? mesh.SkinMatrix(v, *item->bones) : item->model;
            glm::mat3 normalMatrix = skinned ? glm::mat3(model) : itemNormalMatrix;
            Vector3 p = Vector3(model * Vector4(mesh.positions[v], 1));
            Vector3 n = v < mesh.normals.size() ? normalMatrix * mesh.normals[v] : Vector3(0, 1, 0);
            Vector2 uv = v < mesh.uvs.size() ? mesh.uvs[v] : Vector2(0);
            vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
        }
        for (uint32_t i : mesh.indices) indices.push_back(base + i);
    }
    triangles.Clear();
    auto at = [&](uint32_t i) { return Vector3(vertices[i].position[0], vertices[i].position[1], vertices[i].position[2]); };
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
        triangles.Add(at(indices[t]), at(indices[t + 1]), at(indices[t + 2]), indices[t], indices[t + 1], indices[t + 2]);
    buffers.Write(vertices, indices);
    // The full index list was just written; a selection left from before would make
    // SelectTriangles return early and skip culling.
    written = {};
}

void MergedMesh::SelectTriangles(bool cullBackFaces, Vector3 eye, float side) {
    // Without culling, eye and side stay at their defaults, so a moving camera causes no rewrite.
    const Selection wanted = cullBackFaces ? Selection{false, eye, side} : Selection{};
    if (wanted == written) return;
    std::span<const uint32_t> chosen = triangles.Select(eye, wanted.all ? 0.0f : side);  // side 0: every triangle
    buffers.WriteIndices(chosen.data(), chosen.size());
    written = wanted;
}

}  // namespace Engine
