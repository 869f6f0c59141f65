/*
 * Scalar, vector and rotation helpers that keep no state between calls: the smoothing functions
 * hand the velocity back through a reference, and the caller passes the same variable again on the
 * next step. The rotation builders rely on Normalized returning exactly zero for very short input,
 * and answer that with identity or another axis. Angles enter and leave in degrees and become
 * radians only around the trigonometric calls.
 */
#include "engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace Mathf {

bool Approximately(float a, float b) {
    // The tolerance grows with the values: near 1000000 it is about 1. The tiny second bound keeps
    // it above zero, so that 0 and 0 pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    // Also works for a falling range: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float Round(float v) {
    // Explicit so the result does not depend on the floating-point rounding mode.
    const float lower = std::floor(v);
    const float fraction = v - lower;  // exact for floats
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // A tie goes to the even neighbour: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and gives 4,
    // -2.5 has lower -3 and gives -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// floor, unlike truncation, keeps negative input in range: t = -1, length = 3 gives -1 + 3 = 2.
// The clamp catches rounding at the ends, so the result can equal length.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    // A triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    return length - std::fabs(Repeat(t, length * 2.0f) - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Turns the long way round into the short one: from 10 to 350 the difference 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

namespace {

/// The damping factor shared by the scalar and vector versions.
struct DampStep {
    float omega;
    float k;
};

DampStep MakeDampStep(float& smoothTime, float deltaTime) {
    // Written back through the reference because the callers use the clamped time again for their
    // speed limit; it also keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // k is a polynomial approximation of exp(-x), the decay over this step. For x >= 0 it stays in
    // (0, 1], so a long frame does not make the motion blow up.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    const DampStep step = MakeDampStep(smoothTime, deltaTime);
    float change = current - target;
    if (maxSpeed >= 0.0f) {
        const float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
    }
    const float clampedTarget = current - change;
    const float temp = (velocity + step.omega * change) * deltaTime;
    velocity = (velocity - step.omega * temp) * step.k;
    const float result = clampedTarget + (change + temp) * step.k;
    // Passing the target: the result lies beyond it, seen from where we started.
    const bool passed = (target > current && result > target) || (target < current && result < target);
    if (passed) {
        velocity = 0.0f;
        return target;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Moves the target to the equivalent angle nearest current, so 350 to 10 runs towards 370. The
    // result is not wrapped back into [0, 360).
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    const DampStep step = MakeDampStep(smoothTime, deltaTime);
    Vector3 change = current - target;
    if (maxSpeed >= 0.0f) change = Vec::ClampMagnitude(change, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + step.omega * change) * deltaTime;
    velocity = (velocity - step.omega * temp) * step.k;
    const Vector3 result = clampedTarget + (change + temp) * step.k;
    // The vector form of the scalar overshoot test: a positive dot product means the result lies
    // past the target along the line from the start.
    if (glm::dot(target - current, result - target) > 0.0f) {
        velocity = Vec3::Zero;
        return target;
    }
    return result;
}

}  // namespace Mathf

namespace Vec {

namespace {
constexpr float kZeroLength = 1e-5f;
}

float Magnitude(Vector3 v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(Vector3 v) { return glm::dot(v, v); }

Vector3 Normalized(Vector3 v) {
    const float length = Magnitude(v);
    return length > kZeroLength ? v / length : Vec3::Zero;
}

bool Equal(Vector3 a, Vector3 b) { return SqrMagnitude(a - b) < 1e-10f; }

float Distance(Vector3 a, Vector3 b) { return Magnitude(a - b); }

float Angle(Vector3 from, Vector3 to) {
    if (Magnitude(from) <= kZeroLength || Magnitude(to) <= kZeroLength) return 0.0f;
    // atan2 keeps precision for nearly parallel vectors, where acos of the dot product does not.
    return std::atan2(Magnitude(glm::cross(from, to)), glm::dot(from, to)) * Mathf::Rad2Deg;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = Magnitude(delta);
    // The zero test matters for a negative maxDistance, where equal points would otherwise reach
    // the division.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Project(Vector3 v, Vector3 onNormal) {
    // A zero normal projects to zero, so ProjectOnPlane then returns its vector unchanged.
    const Vector3 n = Normalized(onNormal);
    return n * glm::dot(v, n);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    const float length = Magnitude(v);
    if (length <= maxLength || length == 0.0f) return v;
    return v * (maxLength / length);
}

}  // namespace Vec

namespace Rotation {

namespace {

float WrapDegrees(double degrees) {
    float wrapped = static_cast<float>(std::fmod(degrees, 360.0));
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;  // a tiny negative angle rounds up to 360
    return wrapped + 0.0f;                      // no negative zero
}

/// Below this cos(x) the pitch is treated as ±90° and the roll folded into the yaw.
constexpr double kGimbalLockCos = 1e-6;

}  // namespace

Quaternion Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Vec3::Up) * AngleAxis(degrees.x, Vec3::Right) * AngleAxis(degrees.z, Vec3::Forward);
}

Vector3 ToEuler(Quaternion q) {
    // Matrix elements of M = Ry * Rx * Rz, in double so near-lock angles keep their precision.
    const glm::dquat d = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    const glm::dmat3 m = glm::mat3_cast(d);  // m[column][row]
    // The names are row then column, while glm indexes the column first, hence m12 = m[2][1].
    const double m12 = m[2][1], m02 = m[2][0], m22 = m[2][2];
    const double m10 = m[0][1], m11 = m[1][1], m00 = m[0][0], m20 = m[0][2];
    // m10 and m11 are cos(x) times sin(z) and cos(z), so their length is |cos(x)|. Being
    // non-negative, it confines the pitch to -90 to 90 before wrapping; -30 comes out as 330.
    const double cosX = std::hypot(m10, m11);
    // Same as asin(-m12) for a rotation, but exact near ±90°.
    const double x = std::atan2(-m12, cosX);
    double y = 0, z = 0;
    if (cosX > kGimbalLockCos) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Here only a combination of yaw and roll can be recovered. With z kept at 0, m20 is
        // -sin(y) and m00 is cos(y).
        y = std::atan2(-m20, m00);
    }
    const double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(x * toDegrees), WrapDegrees(y * toDegrees), WrapDegrees(z * toDegrees)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Vec::Normalized(axis);
    if (unit == Vec3::Zero) return QuatIdentity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The upper limit
    // keeps rounding from leaving the domain of acos.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // The cutoff makes angles below about 0.16 degrees read as 0, and RotateTowards then returns
    // its target at once.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The fraction of the way allowed: 30 of 90 degrees gives 1/3. The limit of 1 prevents turning
    // past the target.
    return Normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = Vec::Normalized(forward);
    if (f == Vec3::Zero) return QuatIdentity();
    // The operand order sets the handedness: up (0, 1, 0) cross forward (0, 0, 1) gives right (1,
    // 0, 0).
    const Vector3 right = Vec::Normalized(glm::cross(up, f));
    // Forward along up (or a zero up) leaves no right vector: take the shortest turn onto f.
    if (right == Vec3::Zero) return FromToRotation(Vec3::Forward, f);
    const Vector3 trueUp = glm::cross(f, right);
    // The matrix columns are the images of the x, y and z axes, so their order must stay right,
    // up, forward.
    return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = Vec::Normalized(from);
    const Vector3 b = Vec::Normalized(to);
    if (a == Vec3::Zero || b == Vec3::Zero) return QuatIdentity();
    const float d = glm::dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to a.
        Vector3 axis = Vec::Normalized(glm::cross(Vec3::Right, a));
        // When a lies along the x axis the first cross product vanishes, and up is then
        // perpendicular to it.
        if (axis == Vec3::Zero) axis = Vec::Normalized(glm::cross(Vec3::Up, a));
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) points the same way as the half-angle quaternion, so normalizing is
    // enough. At 90 degrees, w = 1 and |c| = 1 both become about 0.707. Near 180 degrees all parts
    // approach zero, hence the branch above.
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return Normalize(glm::slerp(a, b, Mathf::Clamp01(t))); }

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Through the nearer of b and -b, which describe the same rotation.
    const float side = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize(a * (1.0f - t) + b * (side * t));
}

Quaternion Inverse(Quaternion q) { return glm::inverse(q); }


Vector3 Rotate(Quaternion q, Vector3 v) { return q * v; }

}  // namespace Rotation

Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.0f), scale);
}

}  // namespace Engine
