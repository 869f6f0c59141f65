#pragma once
// Draws a skinned mesh: each vertex follows up to four bones (scene objects), blended by its
// weights, from the mesh's bind poses. Bones are listed in the mesh's bone order; at most 64.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class SkinnedMeshRenderer final : public Component {
    RAILSHOT_TYPE(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer")

public:
    std::shared_ptr<const Mesh> SharedMesh;  // set in code (builders, importers)
    /// Coarser versions of SharedMesh with the same bones, for smaller sizes on screen: entry k
    /// stands in from detail level k + 1 on (levels as Primitives::DetailFor gives them).
    std::vector<std::shared_ptr<const Mesh>> LodMeshes;
    std::vector<Ref<Transform>> Bones;
    std::shared_ptr<Material> SharedMaterial;
    Color Tint = Color::White();

    void Visit(FieldVisitor& v) override {
        v("Bones", Bones);
        v("Material", SharedMaterial);
        v("Color", Tint);
    }

    /// Bone matrices for this frame (bone to world times bind pose); a missing bone keeps its
    /// bind pose. Empty when the mesh is not skinned.
    const std::vector<Matrix4>& BoneMatrices();
    /// World position of vertex `index` posed by `boneMatrices` (from BoneMatrices()); an
    /// unskinned mesh follows this object's pose.
    Vector3 PosedVertex(size_t index, const std::vector<Matrix4>& boneMatrices) const;
    /// World-space bounds around the posed bones.
    Bounds WorldBounds() const;
    /// The mesh to draw at a detail level: the coarsest one at or below it.
    const std::shared_ptr<const Mesh>& MeshForDetail(int level) const;

    /// A capsule 2 high skinned to a vertical chain of `boneCount` bones evenly spaced from
    /// its bottom to its top (bind poses for bones at those heights, unrotated), tessellated as
    /// the capsule primitive of that detail level (with or without texture seams).
    static std::shared_ptr<Mesh> BuildSkinnedCapsule(int boneCount, int detail = 0, bool seams = true);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Matrix4> matrices;
};

}  // namespace Engine
