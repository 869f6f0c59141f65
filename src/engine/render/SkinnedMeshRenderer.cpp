/*
 * Poses a mesh by its bones and answers what a renderer needs to draw it. BoneMatrices builds the
 * matrices that PosedVertex takes, while WorldBounds reads the bones directly. Instances enter
 * RenderList on enable and leave it on disable. BuildSkinnedCapsule makes a mesh whose bind poses
 * and weights suit a straight chain of bones.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderList.h"
#include "engine/render/Shaders.h"

namespace Engine {

void SkinnedMeshRenderer::OnEnable() { RenderList<SkinnedMeshRenderer>::Add(this); }
void SkinnedMeshRenderer::OnDisable() { RenderList<SkinnedMeshRenderer>::Remove(this); }

// The result is this object's own buffer, refilled by the next call, so a caller that needs two
// poses must copy the first.
const std::vector<Matrix4>& SkinnedMeshRenderer::BoneMatrices() {
    matrices.clear();
    if (!SharedMesh || !SharedMesh->IsSkinned()) return matrices;
    size_t count = std::min<size_t>(SharedMesh->bindPoses.size(), Shaders::MaxBones);
    matrices.resize(count, Matrix4(1.0f));
    for (size_t i = 0; i < count; ++i) {
        Transform* bone = i < Bones.size() ? Bones[i].Get() : nullptr;
        // Without its bone a vertex stays where the bind pose put it, relative to this object.
        Matrix4 boneToWorld = bone ? bone->localToWorldMatrix()
                                   : transform().localToWorldMatrix() * glm::inverse(SharedMesh->bindPoses[i]);
        // For a missing bone the bind pose and its inverse cancel, leaving this object's own
        // matrix.
        matrices[i] = boneToWorld * SharedMesh->bindPoses[i];
    }
    return matrices;
}

Vector3 SkinnedMeshRenderer::PosedVertex(size_t index, const std::vector<Matrix4>& boneMatrices) const {
    const Vector4 local(SharedMesh->positions[index], 1);
    // Skin matrices already lead to world space, so this object's matrix must not be applied on
    // top.
    const bool skinned = SharedMesh->IsSkinned() && !boneMatrices.empty();
    return Vector3((skinned ? SharedMesh->SkinMatrix(index, boneMatrices) : transform().localToWorldMatrix()) * local);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    if (!SharedMesh) return {transform().position(), Vector3(0)};
    // Starting from the object's own position keeps the box valid when there are no live bones.
    Vector3 lo = transform().position(), hi = lo;
    for (auto& ref : Bones)
        if (Transform* bone = ref.Get()) {
            lo = glm::min(lo, bone->position());
            hi = glm::max(hi, bone->position());
        }
    // Bones sit inside the mesh: pad by the mesh's largest extent.
    Vector3 e = SharedMesh->GetBounds().extents;
    float pad = std::max({e.x, e.y, e.z}) * std::max({transform().lossyScale().x, transform().lossyScale().y,
                                                       transform().lossyScale().z});
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3(pad)};
}

const std::shared_ptr<const Mesh>& SkinnedMeshRenderer::MeshForDetail(int level) const {
    // Entry k serves level k + 1, hence the - 1. With two entries, level 5 starts at entry 1; null
    // entries are passed over toward finer meshes, and level 0 goes straight to SharedMesh.
    for (int k = std::min(level, int(LodMeshes.size())) - 1; k >= 0; --k)
        if (LodMeshes[size_t(k)]) return LodMeshes[size_t(k)];
    return SharedMesh;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BuildSkinnedCapsule(int boneCount, int detail, bool seams) {
    boneCount = std::clamp(boneCount, 1, Shaders::MaxBones);
    auto mesh = std::shared_ptr<Mesh>(Primitives::Build(PrimitiveType::Capsule, detail, seams));
    mesh->name = "SkinnedCapsule";
    float spacing = boneCount > 1 ? 2.0f / float(boneCount - 1) : 0;
    for (int b = 0; b < boneCount; ++b)
        mesh->bindPoses.push_back(glm::translate(Matrix4(1.0f), Vector3(0, 1 - spacing * float(b), 0)));  // bone b at y = -1 + b * spacing
    // With 5 bones the spacing is 0.5, so a vertex at y = 0.25 has f = 2.5 and takes half its
    // weight from bone 2 and half from bone 3.
    for (Vector3 p : mesh->positions) {
        // Linear weights between the two nearest bones along the height.
        float f = boneCount > 1 ? (p.y + 1) / spacing : 0;
        int lower = std::clamp(int(std::floor(f)), 0, boneCount - 1);
        int upper = std::min(lower + 1, boneCount - 1);
        float w = Mathf::Clamp01(f - float(lower));
        mesh->boneIndices.push_back({uint8_t(lower), uint8_t(upper), 0, 0});
        mesh->boneWeights.push_back({1 - w, upper == lower ? 0 : w, 0, 0});
        // At the top bone there is no upper neighbour, and rounding may leave w above 0; full
        // weight keeps the sum at 1.
        if (upper == lower) mesh->boneWeights.back().x = 1;
    }
    mesh->MarkChanged();
    return mesh;
}

}  // namespace Engine
