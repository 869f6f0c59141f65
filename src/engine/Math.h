#pragma once
// Math types and the game's math conventions: y up, z forward, x right (left-handed);
// quaternions (x, y, z, w); Euler degrees applied z (roll), then x (pitch), then y (yaw).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

namespace Vec3 {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
}  // namespace Vec3

/// A quaternion from its components in the game's order (x, y, z, w).
inline Quaternion Quat(float x, float y, float z, float w) { return Quaternion(w, x, y, z); }
inline Quaternion QuatIdentity() { return Quaternion(1, 0, 0, 0); }

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;  // the smallest positive float

/// |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon).
bool Approximately(float a, float b);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);           // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);    // clamped to [0, 1]; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Sign(float v);                             // Sign(0) is +1
float Round(float v);                            // halves to even
float Repeat(float t, float length);             // clamp(t - floor(t / L) * L, 0, L)
float PingPong(float t, float length);
float DeltaAngle(float current, float target);   // shortest difference in degrees, (-180, 180]
float LerpAngle(float a, float b, float t);

/// Critically damped approach of a value to a target (the shared smoothing of the game).
/// smoothTime is clamped to at least 0.0001; maxSpeed < 0 means no limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = -1.0f);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = -1.0f);
/// Per component with one velocity vector; maxSpeed clamps the length of the change.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = -1.0f);

}  // namespace Mathf

namespace Vec {

float Magnitude(Vector3 v);
float SqrMagnitude(Vector3 v);
Vector3 Normalized(Vector3 v);                   // zero when |v| <= 1e-5
bool Equal(Vector3 a, Vector3 b);                // |a - b|^2 < 1e-10
float Distance(Vector3 a, Vector3 b);
float Angle(Vector3 from, Vector3 to);           // degrees, 0 for a zero vector
Vector3 Lerp(Vector3 a, Vector3 b, float t);     // t clamped
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ClampMagnitude(Vector3 v, float maxLength);

}  // namespace Vec


namespace Rotation {

/// Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), degrees.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
/// The Euler angles of q, each wrapped into [0, 360).
Vector3 ToEuler(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Angle between two rotations in degrees.
float Angle(Quaternion a, Quaternion b);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
/// Rotation whose forward is f and whose up is as close to up as possible; identity for zero f.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
Quaternion Slerp(Quaternion a, Quaternion b, float t);   // t clamped
Quaternion Lerp(Quaternion a, Quaternion b, float t);    // normalized lerp, t clamped
Quaternion Inverse(Quaternion q);
inline Quaternion Normalize(Quaternion q) { return glm::normalize(q); }
Vector3 Rotate(Quaternion q, Vector3 v);

}  // namespace Rotation

/// Translation * rotation * scale.
Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

}  // namespace Engine
