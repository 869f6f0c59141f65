#pragma once
// How a surface looks: base colour, an optional texture (a file under the content folder),
// emission, lit or unlit, textured along the surface's own coordinates or projected from world
// space (WorldMapped: one tile every TextureSize units, whatever the object's scale), transparent (alpha-blended, drawn after opaque surfaces, back to front;
// additive ones add their light instead, for fire and glows).
// Renderers that share a material are drawn together in one batch.
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"

namespace Engine {

class Material final : public Asset {
    RAILSHOT_TYPE(Material, "Engine.Material")

public:
    Color BaseColor = Color::White();
    std::string Texture;  // path relative to the content folder, empty for none
    Color Emission = Color::Clear();
    bool Lit = true;
    bool Transparent = false;
    /// With Transparent: adds colour × alpha to what lies behind instead of covering it.
    bool Additive = false;
    /// Draw both faces (leaves, cards, particles).
    bool DoubleSided = false;
    bool WorldMapped = false;
    /// With WorldMapped: the side of one tile of the texture in world units.
    float TextureSize = 1;
    /// With Transparent: what it covers is kept out of a post-processing pass's colour grade
    /// while that pass's mask is on (blood keeps its red in slow motion).
    bool PostFXMask = false;

    void Visit(FieldVisitor& v) override {
        v("Color", BaseColor);
        v("Texture", Texture);
        v("Emission", Emission);
        v("Lit", Lit);
        v("Transparent", Transparent);
        v("Additive", Additive);
        v("DoubleSided", DoubleSided);
        v("WorldMapped", WorldMapped);
        v("TextureSize", TextureSize);
        v("PostFXMask", PostFXMask);
    }

    /// A new material with the same settings (one that is then changed on its own).
    std::shared_ptr<Material> Copy() const;
    /// The shared material drawn where a material or its texture cannot be loaded.
    static std::shared_ptr<Material> Fallback();
};

}  // namespace Engine
