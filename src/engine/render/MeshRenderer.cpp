/*
 * Keeps a renderer listed in RenderList while it is enabled and resolves what it draws on demand.
 * GetMesh caches the primitive or file mesh until the fields change and records a failed load,
 * which GetMaterial then answers with the fallback material, so GetMesh has to run first.
 * WorldBounds goes through GetMesh too and may therefore trigger a load.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/RenderList.h"

namespace Engine {

void MeshRenderer::Visit(FieldVisitor& v) {
    v("Primitive", Primitive);
    v("Mesh", MeshFile);
    v("Material", SharedMaterial);
    v("Color", Tint);
    v("CastShadows", CastShadows);
}

void MeshRenderer::OnEnable() { RenderList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { RenderList<MeshRenderer>::Remove(this); }

std::shared_ptr<const Mesh> MeshRenderer::GetMesh() {
    if (custom) return mesh;
    if (Primitive != loadedPrimitive || (Primitive == PrimitiveType::None && MeshFile != loadedFile)) {
        // Recording the request before loading means a broken file is tried once, not on each
        // call; a new name or primitive triggers another try.
        loadedPrimitive = Primitive;
        loadedFile = MeshFile;
        failed = false;
        if (Primitive != PrimitiveType::None) {
            mesh = Primitives::Get(Primitive);
        } else if (!MeshFile.empty()) {
            std::filesystem::path dir = Runtime::HasCurrent() ? Runtime::Current().GetResources().ContentDirectory()
                                                              : Resources::DefaultContentDirectory();
            mesh = MeshLoader::LoadFile(dir / MeshFile);
            failed = !mesh;
            if (failed) mesh = Primitives::Get(PrimitiveType::Cube);
        } else {
            mesh = nullptr;
        }
    }
    return mesh;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() const {
    static const std::shared_ptr<Material> plain = std::make_shared<Material>();
    if (failed) return Material::Fallback();
    return SharedMaterial ? SharedMaterial : plain;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> value) {
    mesh = std::move(value);
    // From here on GetMesh ignores Primitive and MeshFile.
    custom = true;
}

Bounds MeshRenderer::WorldBounds() {
    auto m = GetMesh();
    if (!m) return {transform().position(), Vector3(0)};
    Bounds local = m->GetBounds();
    const Matrix4& world = transform().localToWorldMatrix();
    Vector3 center = Vector3(world * Vector4(local.center, 1));
    // Extents of the transformed box: |M| * e per axis.
    Vector3 e(0);
    // A box with extents (2, 1, 1) turned 90 degrees about z gets (1, 2, 1); the absolute values
    // keep negative matrix entries from shrinking it.
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 3; ++k) e[axis] += std::abs(world[k][axis]) * local.extents[k];
    return {center, e};
}

}  // namespace Engine
