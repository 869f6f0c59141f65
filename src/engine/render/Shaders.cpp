/*
 * Holds the GLSL sources for surfaces, sky, overlay and the post pass, and builds the #define
 * lines that select a surface variant. Both surface stages must be compiled with the same defines,
 * because the outputs of one and the inputs of the other sit behind matching conditions. PANORAMA
 * and FXAA do not come from SurfaceDefines and have to be defined by whoever compiles the sky and
 * post sources. The strings carry no #version line; one must be put in front, ahead of the
 * defines.
 */
#include "engine/render/Shaders.h"

#include <iterator>

namespace Engine::Shaders {

// Features are #defines (see SurfaceDefines): a software rasterizer pays for every varying in
// each triangle's set-up and for every instruction in each pixel, branches on uniforms included.
const std::string_view SurfaceVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
#ifndef WORLD_SPACE
in mat4 aModel;
#endif
#ifdef SKINNED
in vec4 aBones;
in vec4 aWeights;
uniform mat4 uBones[64];
#endif
uniform mat4 uViewProj;
#ifdef SHELL
uniform float uExtrude;   // outline shell width in pixels
uniform vec2 uViewport;
#elif !defined(CASTER)
uniform vec4 uBaseColor;
out vec4 vColor;
#endif
#ifdef SHADOWED
uniform mat4 uShadowMatrix;  // world to shadow-map texture coordinates and depth
out vec3 vShadow;
#endif
#ifdef WORLD_MAPPED
uniform float uTextureScale;  // texture repeats per unit
#endif
#if defined(LIT) || defined(GLOW)
out vec3 vNormal;
#endif
#if defined(FOG) || defined(GLOW)
uniform vec3 uCameraPos;
out vec3 vToCamera;
#endif
#ifdef TEXTURED
in vec2 aTexCoord;
out vec2 vTexCoord;
#endif
void main() {
    vec4 world = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#ifdef SKINNED
    mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y
              + uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;
    world = skin * world;
    normal = mat3(skin) * normal;
#endif
#ifndef WORLD_SPACE
    world = aModel * world;
    normal = mat3(aModel) * normal;
#endif
    normal = normalize(normal);
    gl_Position = uViewProj * world;
#ifdef SHELL
    vec2 dir = (uViewProj * vec4(normal, 0.0)).xy;
    if (dot(dir, dir) > 1e-10) dir = normalize(dir);
    gl_Position.xy += dir * uExtrude * 2.0 / uViewport * gl_Position.w;
#elif !defined(CASTER)
    vColor = uBaseColor * aColor;
#endif
#ifdef SHADOWED
    vShadow = (uShadowMatrix * world).xyz;
#endif
#if defined(LIT) || defined(GLOW)
    vNormal = normal;
#endif
#if defined(FOG) || defined(GLOW)
    vToCamera = uCameraPos - world.xyz;
#endif
#if defined(TEXTURED) && defined(WORLD_MAPPED)
    // Projected along the surface's main axis: boxes of any size share one texel density.
    vec3 a = abs(normal);
    vec2 planar = a.x > a.y && a.x > a.z ? world.zy : (a.y > a.z ? world.xz : world.xy);
    vTexCoord = planar * uTextureScale;
#elif defined(TEXTURED)
    vTexCoord = aTexCoord;
#endif
}
)";

// The order of the steps decides what affects what. The shadow scales only the direct light, so
// shaded surfaces keep their ambient, which runs from the ground's value at n.y = -1 through the
// midpoint at 0 to the sky's at 1. Emission is added after lighting, so it shines in shadow. Glow
// grows with the square of how far the surface turns from the eye, and fog comes last to cover
// them all: at distance 50 and density 0.02, d is 1 and exp(-1) leaves about 37% of the surface's
// colour. Alpha is untouched by light and fog.
const std::string_view SurfaceFragment = R"(
out vec4 fragColor;
#ifdef CASTER
void main() { fragColor = vec4(1.0); }
#elif defined(SHELL)
uniform vec4 uBaseColor;
void main() { fragColor = uBaseColor; }
#else
in vec4 vColor;
uniform vec3 uEmission;
#if defined(LIT) || defined(GLOW)
in vec3 vNormal;
#endif
#ifdef LIT
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;       // from the sky; the ground gives less
uniform vec3 uGroundAmbient;
#endif
#ifdef SHADOWED
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
// One filtered comparison: the four nearest texels' results blended (more taps cost a software
// rasterizer too much for the softer edge).
float Sunlit() { return texture(uShadowMap, vShadow); }
#endif
#if defined(FOG) || defined(GLOW)
in vec3 vToCamera;
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform float uFogDensity;
#endif
#ifdef GLOW
uniform vec4 uGlow;         // inner glow colour, a = strength
#endif
#ifdef TEXTURED
in vec2 vTexCoord;
uniform sampler2D uTexture;
#endif
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vTexCoord);
#endif
    vec3 color = base.rgb;
#if defined(LIT) || defined(GLOW)
    vec3 n = normalize(vNormal);
#endif
#ifdef LIT
    float direct = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWED
    direct *= Sunlit();
#endif
    color *= mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5) + uLightColor * direct;
#endif
    color += uEmission;
#ifdef GLOW
    float facing = 1.0 - max(dot(n, normalize(vToCamera)), 0.0);
    color = mix(color, uGlow.rgb, clamp(facing * facing * uGlow.a, 0.0, 1.0));
#endif
#ifdef FOG
    float d = length(vToCamera) * uFogDensity;
    color = mix(uFogColor, color, clamp(exp(-d * d), 0.0, 1.0));
#endif
    fragColor = vec4(color, base.a);
}
#endif
)";

// Writes one line for each set bit that has a name; the result must stand ahead of the shader
// source, since its conditions are evaluated from top to bottom.
std::string SurfaceDefines(unsigned features) {
    // The position in this list is the bit number, so the order must match the feature constants:
    // mask 6 has bits 1 and 2 set and defines TEXTURED and LIT. Inserting a name in the middle
    // would shift the meaning of the bits after it.
    static const char* const names[] = {"SKINNED", "TEXTURED",    "LIT",      "FOG",   "GLOW",
                                          "SHELL",   "WORLD_SPACE", "SHADOWED", "CASTER", "WORLD_MAPPED"};
    std::string defines;
    for (unsigned bit = 0; bit < std::size(names); ++bit)
        if (features & (1u << bit)) defines += std::string("#define ") + names[bit] + " 1\n";
    return defines;
}

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), one triangle that covers the whole screen. Its depth comes out as exactly 1, the usual
// cleared value, so the depth test must accept equal depths or the sky would vanish. The sign of
// point.w keeps the direction from flipping when the unprojected point has a negative w.
const std::string_view SkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The homogeneous world point under this corner minus the camera scaled alike: linear across
    // the screen, and its direction is the view ray's, so fragments need no division.
    vec4 point = uInvViewProj * vec4(p, 0.0, 1.0);
    vDirection = (point.xyz - uCameraPos * point.w) * sign(point.w);
    // On the far plane: drawn after the opaque surfaces, only uncovered pixels shade.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per pixel because interpolation does not keep its length. The
// panorama maps it to longitude and latitude: +z lands at u = 0.5, +x at 0.75, and straight up at
// v = 1. The clamp keeps rounding from pushing asin outside its domain. Without a panorama the
// square root makes the colour leave the horizon quickly: at dir.y = 0.25 it is already halfway to
// the top colour. The tint applies to the panorama alone.
const std::string_view SkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec4 uTint;
uniform float uExposure;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
#ifdef PANORAMA
    float u = atan(dir.x, dir.z) / 6.28318530718 + 0.5;
    float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265359 + 0.5;
    fragColor = vec4(texture(uTexture, vec2(u, v)).rgb * uTint.rgb * uExposure, 1.0);
#else
    fragColor = vec4(mix(uHorizon, dir.y >= 0.0 ? uTop : uBottom, sqrt(abs(dir.y))) * uExposure, 1.0);
#endif
}
)";

// One program serves both kinds of canvas, since only uTransform differs: an orthographic matrix
// for the screen, the camera's view-projection for the world, whose w then gives the perspective.
const std::string_view OverlayVertex = R"(
in vec3 aPosition;   // pixels, origin bottom left (z unused)
in vec2 aTexCoord;
in vec4 aColor;
uniform mat4 uTransform;  // pixels (or world units) to clip space
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vTexCoord = aTexCoord;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

// The texel scales the vertex colour, so a white texture yields flat colour and a font atlas,
// white with coverage in alpha, yields text: colour alpha 0.8 at coverage 0.5 gives 0.4. The
// result is not premultiplied, which the blend function has to allow for.
const std::string_view OverlayFragment = R"(
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vTexCoord);
}
)";

// Draws a single screen-covering triangle from the vertex number alone, so three vertices and no
// attributes are enough. vUv runs from 0 to 2 across it, but clipping leaves just the part from 0
// to 1, which maps the picture once onto the screen. A single triangle also has no diagonal seam
// where pixels would be shaded twice.
const std::string_view PostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// FXAA after Timothy Lottes' console variant, cut down for software rasterizers (every tap
// costs): four bilinear taps half a texel off the diagonals (each the mean of four pixels) and
// the centre give the edge's direction; two taps along it blur the step, kept only if they stay
// within the neighbourhood's range. Seven taps in all.
const std::string_view PostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uGrading;
uniform float uMask;
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uTint;
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
vec3 Scene(vec2 uv) { return texture(uScene, uv).rgb; }
vec3 Antialiased(vec2 uv) {
#ifdef FXAA
    vec2 h = 0.5 * uTexel;
    float lNW = dot(Scene(uv + vec2(-h.x, -h.y)), kLuma), lNE = dot(Scene(uv + vec2(h.x, -h.y)), kLuma);
    float lSW = dot(Scene(uv + vec2(-h.x, h.y)), kLuma), lSE = dot(Scene(uv + vec2(h.x, h.y)), kLuma);
    vec3 m = Scene(uv);
    float lM = dot(m, kLuma);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (Scene(uv - dir * (1.0 / 6.0)) + Scene(uv + dir * (1.0 / 6.0)));
    float lA = dot(a, kLuma);
    return (lA < lMin || lA > lMax) ? m : a;
#else
    return Scene(uv);
#endif
}
void main() {
    vec3 c = Antialiased(vUv);
    if (uGrading > 0.0) {
        vec3 graded = mix(vec3(dot(c, kLuma)), c, uSaturation);
        graded = (graded - 0.5) * uContrast + 0.5;
        graded *= uTint;
        float weight = mix(1.0, texture(uScene, vUv).a, uMask);
        c = mix(c, clamp(graded, 0.0, 1.0), clamp(uGrading, 0.0, 1.0) * weight);
    }
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace Engine::Shaders
