#include "engine/render/Shaders.h"

namespace Engine::Shaders {

const std::string_view SurfaceVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
in mat4 aModel;
in vec4 aColor;
#ifdef SKINNED
in vec4 aBones;
in vec4 aWeights;
uniform mat4 uBones[64];
#endif
uniform mat4 uViewProj;
uniform float uExtrude;   // outline shell width in pixels, 0 for surfaces
uniform vec2 uViewport;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 n = aNormal;
#ifdef SKINNED
    mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y
              + uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;
    p = skin * p;
    n = mat3(skin) * n;
#endif
    vec4 world = aModel * p;
    vec3 worldNormal = normalize(mat3(aModel) * n);
    gl_Position = uViewProj * world;
    if (uExtrude > 0.0) {
        vec4 clipNormal = uViewProj * vec4(worldNormal, 0.0);
        vec2 dir = clipNormal.xy;
        if (dot(dir, dir) > 1e-10) dir = normalize(dir);
        gl_Position.xy += dir * uExtrude * 2.0 / uViewport * gl_Position.w;
    }
    vWorldPos = world.xyz;
    vNormal = worldNormal;
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

const std::string_view SurfaceFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uFlat;          // 1: plain uBaseColor (outline shells)
uniform int uLit;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec4 uGlow;         // inner glow colour, a = strength
out vec4 fragColor;
void main() {
    if (uFlat == 1) {
        fragColor = uBaseColor;
        return;
    }
    vec4 base = uBaseColor * vColor * texture(uTexture, vTexCoord);
    vec3 n = normalize(vNormal);
    vec3 color = base.rgb;
    if (uLit == 1) {
        float diffuse = max(dot(n, -uLightDir), 0.0);
        color = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    color += uEmission;
    if (uGlow.a > 0.0) {
        vec3 toEye = normalize(uCameraPos - vWorldPos);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 2.0);
        color = mix(color, uGlow.rgb, clamp(rim * uGlow.a, 0.0, 1.0));
    }
    if (uFog == 1) {
        float d = length(uCameraPos - vWorldPos) * uFogDensity;
        color = mix(uFogColor, color, clamp(exp(-d * d), 0.0, 1.0));
    }
    fragColor = vec4(color, base.a);
}
)";

const std::string_view SkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vPoint;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The world point at mid-depth under this corner; homogeneous points interpolate linearly
    // across the screen, so the fragments only divide.
    vPoint = uInvViewProj * vec4(p, 0.0, 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const std::string_view SkyFragment = R"(
in vec4 vPoint;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uPanorama;
uniform vec4 uTint;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vPoint.xyz / vPoint.w - uCameraPos);
    if (uPanorama == 1) {
        float u = atan(dir.x, dir.z) / 6.28318530718 + 0.5;
        float v = asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265359 + 0.5;
        fragColor = vec4(texture(uTexture, vec2(u, v)).rgb * uTint.rgb, 1.0);
        return;
    }
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.5)) : mix(uHorizon, uBottom, pow(-t, 0.5));
    fragColor = vec4(c, 1.0);
}
)";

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

const std::string_view OverlayFragment = R"(
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vTexCoord);
}
)";

}  // namespace Engine::Shaders
