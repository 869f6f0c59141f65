#pragma once
// The renderer's shader sources (GLSL ES 3.0 / GLSL 3.30 bodies without a version line).
#include <string>
#include <string_view>

namespace Engine::Shaders {

/// Surfaces, instanced (a model matrix and colour per instance) or already in world space
/// (merged meshes, colour per vertex); compiled in the variants below.
extern const std::string_view SurfaceVertex;
extern const std::string_view SurfaceFragment;

/// Surface shader variants, combined as bits: bone matrices, a texture, the directional light,
/// fog, the inner glow, the outline shell (extruded, flat colour), world-space vertices, the
/// directional light's shadow map, depth only (drawing shadow casters), texture coordinates
/// projected from world space.
enum SurfaceFeature : unsigned {
    Skinned = 1u << 0,
    Textured = 1u << 1,
    Lit = 1u << 2,
    Fog = 1u << 3,
    Glow = 1u << 4,
    Shell = 1u << 5,
    WorldSpace = 1u << 6,
    Shadowed = 1u << 7,
    Caster = 1u << 8,
    WorldMapped = 1u << 9,
};
/// The #define lines that select a combination of features.
std::string SurfaceDefines(unsigned features);
/// Gradient or panorama sky on a full-screen triangle.
extern const std::string_view SkyVertex;
extern const std::string_view SkyFragment;
extern const std::string_view PostVertex;
extern const std::string_view PostFragment;
/// Screen-space textured, coloured triangles (UI, text).
extern const std::string_view OverlayVertex;
extern const std::string_view OverlayFragment;

inline constexpr int MaxBones = 64;

}  // namespace Engine::Shaders
