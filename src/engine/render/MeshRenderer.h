#pragma once
// Draws a mesh (a built-in primitive or a mesh file under the content folder) with a material
// at its object's pose. Without a material it uses a white lit one tinted by `Color`.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace Engine {

class MeshRenderer final : public Component {
    RAILSHOT_TYPE(MeshRenderer, "Engine.MeshRenderer")

public:
    PrimitiveType Primitive = PrimitiveType::None;
    std::string MeshFile;  // relative to the content folder; used when Primitive is None
    std::shared_ptr<Material> SharedMaterial;
    Color Tint = Color::White();  // multiplies the material's colour
    /// Whether it darkens what lies behind it from the sun (a ceiling the sun shines through
    /// does not).
    bool CastShadows = true;

    void Visit(FieldVisitor& v) override;

    /// The mesh to draw: the primitive, the loaded file, or null for none. A missing or broken
    /// file gives one error line and a magenta cube in its place.
    std::shared_ptr<const Mesh> GetMesh();
    /// The material to draw with (the fallback when none is set).
    std::shared_ptr<Material> GetMaterial() const;
    /// Replaces the mesh with one made in code.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    /// World-space bounds of the mesh at the object's pose.
    Bounds WorldBounds();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> mesh;
    PrimitiveType loadedPrimitive = PrimitiveType::None;
    std::string loadedFile;
    bool custom = false;
    bool failed = false;
};

}  // namespace Engine
