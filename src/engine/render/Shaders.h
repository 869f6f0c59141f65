#pragma once
// The renderer's shader sources (GLSL ES 3.0 / GLSL 3.30 bodies without a version line).
#include <string_view>

namespace Engine::Shaders {

/// Lit or unlit surfaces, instanced; SKINNED adds bone matrices, and the extrude uniform
/// turns it into the outline shell.
extern const std::string_view SurfaceVertex;
extern const std::string_view SurfaceFragment;
/// Gradient or panorama sky on a full-screen triangle.
extern const std::string_view SkyVertex;
extern const std::string_view SkyFragment;
/// Screen-space textured, coloured triangles (UI, text).
extern const std::string_view OverlayVertex;
extern const std::string_view OverlayFragment;

inline constexpr int MaxBones = 64;

}  // namespace Engine::Shaders
