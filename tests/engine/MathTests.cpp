/*
 * Checks the engine's rotation, scalar, smoothing and vector functions against values worked out
 * by hand or against a simpler call that must agree. Many tests run a table of cases in a loop and
 * name the current case with SCOPED_TRACE, so a failure tells which row broke. Rotations are
 * compared by where they carry the basis vectors, not by their components, because q and -q are
 * the same rotation. Rotation::Euler and Rotation::Rotate also build expected values in later
 * tests, so when many tests fail together, look at the axis convention tests first. The smoothing
 * functions keep their state in a velocity that the caller passes by reference and hands back on
 * the next step.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace Engine {
// Readable failure output for the glm types used below.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace Engine

namespace {

using namespace Engine;

::testing::AssertionResult VecNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    // The tolerance applies to each component and not to the distance. A NaN component fails too,
    // since its comparison is false.
    const Vector3 d = glm::abs(actual - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

/// Same rotation: both map every basis vector to the same place (q and -q included).
::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
    // A rotation is linear, so agreeing on three basis vectors means agreeing on every vector.
    for (Vector3 axis : {Vec3::Right, Vec3::Up, Vec3::Forward}) {
        auto r = VecNear(Rotation::Rotate(actual, axis), Rotation::Rotate(expected, axis), tolerance);
        // Streaming into the failed result appends the axis to the message VecNear already wrote.
        if (!r) return r << " for axis (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
    return ::testing::AssertionSuccess();
}

/// Angles in degrees equal up to a whole number of turns.
::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
    // DeltaAngle gives the signed shortest difference, so 360 matches 0 and 359.9995 lies within
    // the default tolerance of it. This hides range errors, which have to be tested separately.
    if (std::fabs(Mathf::DeltaAngle(expected, actual)) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (mod 360)";
}

// ---------------------------------------------------------------------------------------------
// Axis conventions: y up, z forward, x right, left-handed.

struct RotatedVectorCase {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

TEST(MathConventions, RotationsFollowTheLeftHandedAxes) {
    // The combined cases fix the order. Euler(90, 90, 0) on forward pitches it to down, and the
    // yaw about up then leaves it there; yawing first would give right, which a pitch about x does
    // not move.
    const std::vector<RotatedVectorCase> cases = {
        {"yaw 90 turns forward to right", Rotation::Euler(0, 90, 0), Vec3::Forward, Vec3::Right},
        {"pitch 90 turns forward to down", Rotation::Euler(90, 0, 0), Vec3::Forward, Vec3::Down},
        {"roll 90 turns right to up", Rotation::Euler(0, 0, 90), Vec3::Right, Vec3::Up},
        {"yaw 90 turns right to back", Rotation::Euler(0, 90, 0), Vec3::Right, Vec3::Back},
        {"angle-axis about up is yaw", Rotation::AngleAxis(90, Vec3::Up), Vec3::Forward, Vec3::Right},
        {"angle-axis normalizes its axis", Rotation::AngleAxis(90, {0, 7, 0}), Vec3::Forward, Vec3::Right},
        {"negative yaw turns forward to left", Rotation::Euler(0, -90, 0), Vec3::Forward, Vec3::Left},
        // Order z, then x, then y: each case gives a different answer under any other order.
        {"pitch before yaw", Rotation::Euler(90, 90, 0), Vec3::Forward, Vec3::Down},
        {"roll before yaw", Rotation::Euler(0, 90, 90), Vec3::Right, Vec3::Up},
        {"roll before pitch", Rotation::Euler(90, 0, 90), Vec3::Right, Vec3::Forward},
        {"quaternion components in game order", Quat(0, 0.70710678f, 0, 0.70710678f), Vec3::Forward, Vec3::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Rotation::Rotate(c.rotation, c.input), c.expected));
    }
}

TEST(MathConventions, AngleAxisWithZeroAxisIsIdentity) {
    const Quaternion q = Rotation::AngleAxis(45, Vec3::Zero);
    EXPECT_TRUE(SameRotation(q, QuatIdentity()));
    // SameRotation looks at rotated vectors and not at the quaternion itself, so the unit length
    // is checked on its own.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------
// Euler angles read back.

struct EulerCase {
    Vector3 input;
    Vector3 expected;  // as read back, each in [0, 360)
};

TEST(MathEuler, ReadsBackWrappedAngles) {
    // Past the pole, a pitch of 100 is the same pose as 180 - 100 = 80 with yaw and roll both
    // turned by 180. At the pole yaw and roll share one axis and just their combination survives:
    // at pitch 90 it is yaw - roll, 30 - 20 = 10, and at pitch -90 it is yaw + roll, 30 + 20 = 50.
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{30, 400, 0}, {30, 40, 0}},
        {{0, 0, -90}, {0, 0, 270}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, 180, 180}, {0, 180, 180}},
        {{100, 0, 0}, {80, 180, 180}},   // pitch past the pole flips yaw and roll
        {{-100, 10, 0}, {280, 190, 180}},
        {{89.5f, 20, 10}, {89.5f, 20, 10}},  // close to the pole, still unlocked
        {{90, 30, 0}, {90, 30, 0}},          // gimbal lock: roll reads as 0
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},  // the roll folds into the yaw
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        const Vector3 e = Rotation::ToEuler(Rotation::Euler(c.input));
        // Equality up to whole turns would also accept -10 for 350. That the angles lie in [0,
        // 360) is covered by the round trip test below.
        EXPECT_TRUE(SameAngle(e.x, c.expected.x, 2e-3f)) << "x";
        EXPECT_TRUE(SameAngle(e.y, c.expected.y, 2e-3f)) << "y";
        EXPECT_TRUE(SameAngle(e.z, c.expected.z, 2e-3f)) << "z";
    }
}

TEST(MathEuler, RoundTripKeepsTheRotationAndTheRange) {
    // The steps are exact in float, so the loop lands on pitches of -90 and 90 and covers gimbal
    // lock as well as ordinary poses. The grid has 17 * 17 * 13 = 3757 rotations.
    for (float x = -180; x <= 180; x += 22.5f) {
        for (float y = -360; y <= 360; y += 45) {
            for (float z = -180; z <= 180; z += 30) {
                const Quaternion q = Rotation::Euler(x, y, z);
                const Vector3 e = Rotation::ToEuler(q);
                SCOPED_TRACE(::testing::PrintToString(Vector3(x, y, z)));
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                // The angles read back may differ from x, y and z, since one rotation has several
                // Euler forms. What must survive is the rotation they build.
                EXPECT_TRUE(SameRotation(Rotation::Euler(e), q));
            }
        }
    }
}

TEST(MathEuler, TinyNegativeAnglesDoNotReadAs360) {
    // Adding 360 to -1e-6 rounds to exactly 360 in float, where neighbouring values are about 3e-5
    // apart. A plain wrap would thus leave the half-open range.
    const Vector3 e = Rotation::ToEuler(Rotation::Euler(-1e-6f, -1e-6f, -1e-6f));
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        // Negative zero passes the >= 0 check above, so its sign bit is tested directly.
        EXPECT_FALSE(std::signbit(a));
    }
}

TEST(MathEuler, ToEulerAcceptsAnUnnormalizedQuaternion) {
    const Quaternion q = Rotation::Euler(10, 20, 30);
    // Scaling a quaternion does not change the rotation it stands for, so a length of 3 must not
    // leak into the angles.
    const Vector3 e = Rotation::ToEuler(q * 3.0f);
    EXPECT_TRUE(VecNear(e, {10, 20, 30}, 1e-3f));
}

// ---------------------------------------------------------------------------------------------
// LookRotation and FromToRotation.

struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
    Vector3 expectedForward;
    Vector3 expectedUp;
};

TEST(MathLookRotation, PointsForwardAndKeepsUpClosest) {
    // The components of a unit diagonal. For forward (0,-1,1), removing from up its part along
    // forward leaves (0, 0.5, 0.5), which normalizes to (0, h, h).
    const float h = std::sqrt(0.5f);
    const std::vector<LookCase> cases = {
        {"identity", Vec3::Forward, Vec3::Up, Vec3::Forward, Vec3::Up},
        {"to the right", Vec3::Right, Vec3::Up, Vec3::Right, Vec3::Up},
        {"backwards", Vec3::Back, Vec3::Up, Vec3::Back, Vec3::Up},
        {"unnormalized input", {0, 0, 5}, {0, 3, 0}, Vec3::Forward, Vec3::Up},
        {"diagonal down", {0, -1, 1}, Vec3::Up, {0, -h, h}, {0, h, h}},
        {"up not perpendicular", Vec3::Forward, {0, 1, 1}, Vec3::Forward, Vec3::Up},
        {"rolled up", Vec3::Forward, Vec3::Right, Vec3::Forward, Vec3::Right},
        {"looking down with forward up", Vec3::Down, Vec3::Forward, Vec3::Down, Vec3::Forward},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = Rotation::LookRotation(c.forward, c.up);
        EXPECT_TRUE(VecNear(Rotation::Rotate(q, Vec3::Forward), c.expectedForward));
        // Forward alone leaves the roll about it free; checking up as well pins the whole
        // rotation.
        EXPECT_TRUE(VecNear(Rotation::Rotate(q, Vec3::Up), c.expectedUp));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
}

TEST(MathLookRotation, MatchesEulerYawAndPitch) {
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({1, 0, 1}), Rotation::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({0, -1, 1}), Rotation::Euler(45, 0, 0)));
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({-1, 0, 0}), Rotation::Euler(0, 270, 0)));
}

TEST(MathLookRotation, ZeroForwardIsIdentity) {
    EXPECT_TRUE(SameRotation(Rotation::LookRotation(Vec3::Zero), QuatIdentity()));
    // A forward this short counts as zero: its direction is not used, although it could be
    // normalized in principle.
    EXPECT_TRUE(SameRotation(Rotation::LookRotation({1e-6f, 0, 0}), QuatIdentity()));
}

TEST(MathLookRotation, ForwardAlongUpTakesTheShortestTurn) {
    // No right vector exists; the result is the smallest rotation carrying forward onto f.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vec3::Up, Vec3::Up},          {Vec3::Down, Vec3::Up},           {{0, 4, 0}, Vec3::Up},
        {Vec3::Back, Vec3::Forward},   {{0.36f, 0.48f, -0.8f}, {0.36f, 0.48f, -0.8f}},
        {Vec3::Right, Vec3::Zero},
    };
    for (const auto& [f, up] : cases) {
        SCOPED_TRACE(::testing::PrintToString(f) + " up " + ::testing::PrintToString(up));
        const Quaternion q = Rotation::LookRotation(f, up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(Rotation::Rotate(q, Vec3::Forward), Vec::Normalized(f)));
        // The turn from identity must equal the angle between forward and f, for example 90 for up
        // and 180 for back. A rotation with extra roll could still point the right way but would
        // measure larger, unless the turn is already 180.
        EXPECT_NEAR(Rotation::Angle(q, QuatIdentity()), Vec::Angle(Vec3::Forward, f), 1e-2f);
    }
}

TEST(MathFromToRotation, TurnsFromOntoTo) {
    // Opposite vectors are the hard rows, because their cross product is zero and gives no axis to
    // turn about. The last row shows that the lengths 3 and 2 play no part.
    const std::vector<std::pair<Vector3, Vector3>> cases = {
        {Vec3::Forward, Vec3::Right}, {Vec3::Up, {1, 1, 0}}, {Vec3::Forward, Vec3::Back},
        {Vec3::Right, Vec3::Left},    {Vec3::Up, Vec3::Down}, {{1, 2, 3}, {1, 2, 3}},
        {{3, 0, 0}, {0, 0, -2}},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(::testing::PrintToString(from) + " -> " + ::testing::PrintToString(to));
        const Quaternion q = Rotation::FromToRotation(from, to);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        // Checks where the vector lands and not the path taken, since a half turn between opposite
        // vectors has many valid axes.
        EXPECT_TRUE(VecNear(Rotation::Rotate(q, Vec::Normalized(from)), Vec::Normalized(to)));
    }
    EXPECT_TRUE(SameRotation(Rotation::FromToRotation(Vec3::Zero, Vec3::Up), QuatIdentity()));
}

// ---------------------------------------------------------------------------------------------
// Angle, RotateTowards, interpolation.

struct QuatAngleCase {
    const char* name;
    Quaternion a;
    Quaternion b;
    float expected;
    // Zero demands an exact result, which the rows that must read as no angle at all use.
    float tolerance;
};

TEST(MathRotationAngle, MeasuresTheShortestTurn) {
    const Quaternion q = Rotation::Euler(0, 90, 0);
    // A yaw of 270 measures 90, as turning the other way is shorter. The combined row measures 40
    // because roll is applied before pitch, so the shared pitch of 30 cancels. Angles of 0.1
    // degrees read as exactly 0, while 0.2 is reported.
    const std::vector<QuatAngleCase> cases = {
        {"same", q, q, 0, 0},
        {"quarter turn", QuatIdentity(), q, 90, 1e-3f},
        {"half turn", QuatIdentity(), Rotation::Euler(0, 180, 0), 180, 1e-3f},
        {"negated quaternion is the same rotation", q, -q, 0, 0},
        {"three quarters the other way", QuatIdentity(), Rotation::Euler(0, 270, 0), 90, 1e-3f},
        {"below the threshold reads as zero", QuatIdentity(), Rotation::Euler(0, 0.1f, 0), 0, 0},
        {"just above the threshold", QuatIdentity(), Rotation::Euler(0, 0.2f, 0), 0.2f, 0.01f},
        {"combined axes", Rotation::Euler(30, 0, 0), Rotation::Euler(30, 0, 40), 40, 1e-3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Rotation::Angle(c.a, c.b), c.expected, c.tolerance);
    }
}

TEST(MathRotateTowards, StepsByAtMostMaxDegrees) {
    const Quaternion from = QuatIdentity();
    const Quaternion to = Rotation::Euler(0, 90, 0);
    const Quaternion step = Rotation::RotateTowards(from, to, 30);
    EXPECT_TRUE(SameRotation(step, Rotation::Euler(0, 30, 0)));
    EXPECT_NEAR(Rotation::Angle(from, step), 30, 1e-2f);

    // A step larger than the 90 degrees left stops at the target instead of passing it, and a step
    // of 0 stays at the start.
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, to, 200), to));
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, to, 0), from));
    // -to is the same rotation; the step still takes the short way.
    EXPECT_TRUE(SameRotation(Rotation::RotateTowards(from, -to, 30), Rotation::Euler(0, 30, 0)));
}

TEST(MathRotateTowards, ReturnsTargetExactlyWhenNoAngleIsLeft) {
    // Small enough that Rotation::Angle reads it as 0, so dividing the step by that angle would
    // fail. The target comes back unchanged, which is why the components are compared exactly.
    const Quaternion to = Rotation::Euler(0, 0.05f, 0);
    const Quaternion r = Rotation::RotateTowards(QuatIdentity(), to, 1);
    EXPECT_EQ(r.x, to.x);
    EXPECT_EQ(r.y, to.y);
    EXPECT_EQ(r.z, to.z);
    EXPECT_EQ(r.w, to.w);
}

TEST(MathRotationInterpolation, SlerpAndLerpClampAndTakeTheShortWay) {
    const Quaternion a = QuatIdentity();
    const Quaternion b = Rotation::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, 0.5f), Rotation::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, b, -1), a));
    // The negated end point is the same rotation, but blending towards it without flipping its
    // sign would go the long way round.
    EXPECT_TRUE(SameRotation(Rotation::Slerp(a, -b, 0.5f), Rotation::Euler(0, 45, 0)));
    // At t = 0.5 Lerp and Slerp agree by symmetry. Between the middle and the ends a normalized
    // Lerp turns at an uneven rate, so the same expectation would not hold at 0.25.
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, b, 0.5f), Rotation::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, -b, 0.5f), Rotation::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Rotation::Lerp(a, b, 5), b));
    // The plain average of these two quaternions has length cos(22.5 degrees), about 0.924, so
    // this fails if the result is not normalized.
    EXPECT_NEAR(glm::length(Rotation::Lerp(a, b, 0.5f)), 1.0f, 1e-6f);
}

TEST(MathRotationInterpolation, InverseUndoesTheRotation) {
    const Quaternion q = Rotation::Euler(10, 20, 30);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(VecNear(Rotation::Rotate(Rotation::Inverse(q), Rotation::Rotate(q, v)), v));
}

// ---------------------------------------------------------------------------------------------
// Scalar helpers.

struct ScalarCase {
    const char* name;
    float actual;
    float expected;
};

TEST(MathScalar, RepeatPingPongAndDeltaAngle) {
    // Repeat(-0.5, 2) is -0.5 - (-1) * 2 = 1.5, so negative input still lands inside the range.
    // DeltaAngle lies in (-180, 180], which is why both half turns give +180 and 190 gives -170.
    // LerpAngle does not wrap its result: from 350 halfway along +20 is 360, not 0.
    const std::vector<ScalarCase> cases = {
        {"Repeat inside", Mathf::Repeat(1.5f, 2), 1.5f},
        {"Repeat above", Mathf::Repeat(5.5f, 2), 1.5f},
        {"Repeat negative", Mathf::Repeat(-0.5f, 2), 1.5f},
        {"Repeat at a multiple", Mathf::Repeat(4, 2), 0},
        {"Repeat at a negative multiple", Mathf::Repeat(-2, 2), 0},
        {"PingPong start", Mathf::PingPong(0, 2), 0},
        {"PingPong rising", Mathf::PingPong(1, 2), 1},
        {"PingPong top", Mathf::PingPong(2, 2), 2},
        {"PingPong falling", Mathf::PingPong(3, 2), 1},
        {"PingPong back at start", Mathf::PingPong(4, 2), 0},
        {"PingPong negative", Mathf::PingPong(-1, 2), 1},
        {"DeltaAngle across zero down", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle across zero up", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle negative half turn", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle past half", Mathf::DeltaAngle(0, 190), -170},
        {"DeltaAngle several turns", Mathf::DeltaAngle(0, 730), 10},
        {"LerpAngle across zero", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle clamps", Mathf::LerpAngle(0, 90, 2), 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.actual, c.expected, 1e-4f);
    }
    // t - floor(t / L) * L rounds to a tiny negative value here; the result stays in [0, L].
    EXPECT_GE(Mathf::Repeat(-7.00000048f, 0.1f), 0.0f);
}

TEST(MathScalar, RoundSignClampAndLerp) {
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. Sign has no
    // zero result and returns 1 for either zero. InverseLerp over an empty range returns 0 rather
    // than dividing 0 by 0.
    const std::vector<ScalarCase> cases = {
        {"Round half to even down", Mathf::Round(0.5f), 0},
        {"Round half to even up", Mathf::Round(1.5f), 2},
        {"Round 2.5", Mathf::Round(2.5f), 2},
        {"Round -0.5", Mathf::Round(-0.5f), 0},
        {"Round -1.5", Mathf::Round(-1.5f), -2},
        {"Round -2.5", Mathf::Round(-2.5f), -2},
        {"Round below half", Mathf::Round(2.4f), 2},
        {"Round above half", Mathf::Round(2.6f), 3},
        {"Round negative above half", Mathf::Round(-2.6f), -3},
        {"Round large", Mathf::Round(16777216.0f), 16777216.0f},
        {"Sign of zero", Mathf::Sign(0), 1},
        {"Sign of negative zero", Mathf::Sign(-0.0f), 1},
        {"Sign negative", Mathf::Sign(-3), -1},
        {"Sign positive", Mathf::Sign(2), 1},
        {"Clamp low", Mathf::Clamp(-1, 0, 5), 0},
        {"Clamp high", Mathf::Clamp(7, 0, 5), 5},
        {"Clamp01", Mathf::Clamp01(1.5f), 1},
        {"Lerp clamps", Mathf::Lerp(2, 4, 1.5f), 4},
        {"LerpUnclamped", Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp", Mathf::InverseLerp(2, 4, 3), 0.5f},
        {"InverseLerp clamps", Mathf::InverseLerp(2, 4, 10), 1},
        {"InverseLerp empty range", Mathf::InverseLerp(3, 3, 3), 0},
        {"MoveTowards step", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards down", Mathf::MoveTowards(0, -10, 3), -3},
        {"MoveTowards arrives", Mathf::MoveTowards(9, 10, 3), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison works because these inputs and results are representable in float. A
        // rounded -0.5 may come back as negative zero, which still equals 0.
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(MathScalar, ApproximatelyUsesRelativeAndDenormalTolerance) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: at 1e6 a gap of 0.5 is accepted and 2 is not, while
    // near 1 a gap of 1e-5 is already too large.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 7 * tiny));
    // Next to zero the tolerance is a fixed few denormal steps, and the bound itself is excluded:
    // 7 pass and 8 do not. Even 1e-30 is therefore not approximately zero, so this is no test for
    // "small enough".
    EXPECT_FALSE(Mathf::Approximately(0.0f, 8 * tiny));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

// ---------------------------------------------------------------------------------------------
// Smooth damp.

TEST(MathSmoothDamp, OneStepMatchesTheFormula) {
    // T = 1, dt = 0.1: omega = 2, x = 0.2, k = 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008).
    const float k = 1.0f / 1.22108f;
    float velocity = 0;
    // c = -10, t = (0 + 2 * -10) * 0.1 = -2.
    const float result = Mathf::SmoothDamp(0, 10, velocity, 1, 0.1f);
    // The new value is target + (c + t) * k = 10 + (-10 - 2) * k, about 0.173. The new velocity is
    // (velocity - omega * t) * k = (0 + 2 * 2) * k, about 3.276.
    EXPECT_NEAR(result, 10 - 12 * k, 1e-5f);
    EXPECT_NEAR(velocity, 4 * k, 1e-5f);

    // With velocity 1: t = (1 - 20) * 0.1 = -1.9.
    velocity = 1;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 1, 0.1f), 10 - 11.9f * k, 1e-5f);
    // The first 1 is the starting velocity and 3.8 is omega * 1.9, which shows that the incoming
    // speed is carried into the result.
    EXPECT_NEAR(velocity, (1 + 3.8f) * k, 1e-5f);
}

struct ApproachCase {
    float from;
    float to;
    float smoothTime;
};

TEST(MathSmoothDamp, ReachesTheTargetWithoutOvershoot) {
    const std::vector<ApproachCase> cases = {{0, 10, 0.3f}, {10, -5, 0.3f}, {0, 1, 0.05f}, {-3, -2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        float value = c.from;
        float velocity = 0;
        // Multiplying by this sign lets the same two inequalities serve rising and falling cases.
        // For 10 to -5 it is -1, so a falling value counts as progress.
        const float direction = Mathf::Sign(c.to - c.from);
        // 600 frames of 1/60 s are 10 seconds, at least ten times the longest smoothing time in
        // the table, so each case has settled by the end.
        for (int frame = 0; frame < 600; ++frame) {
            const float previous = value;
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, 1.0f / 60.0f);
            // ASSERT ends the test at the first bad frame instead of reporting the hundreds that
            // would follow.
            ASSERT_GE((value - previous) * direction, 0) << "frame " << frame;
            ASSERT_LE((value - c.to) * direction, 0) << "frame " << frame;
        }
        EXPECT_NEAR(value, c.to, 1e-4f);
        EXPECT_NEAR(velocity, 0, 1e-3f);
    }
}

TEST(MathSmoothDamp, PassingTheTargetStopsAtItWithZeroVelocity) {
    float velocity = 50;
    // Here omega is 20 and omega * dt is 10, so k = 1 / 294. With c = -1 and t = (50 - 20) * 0.5 =
    // 15 the raw result is 1 + 14 / 294, about 1.048. That is past the target, so the value is set
    // to it and the speed is dropped.
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, velocity, 0.1f, 0.5f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = -50;
    EXPECT_EQ(Mathf::SmoothDamp(1, 0, velocity, 0.1f, 0.5f), 0.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathSmoothDamp, MaxSpeedClampsTheDistanceConsidered) {
    // Limited to 5 units/s with T = 1: from 0 toward 100 behaves like toward 5.
    float limited = 0;
    float plain = 0;
    // The distance considered is capped at maxSpeed * smoothTime = 5 * 1, so the two calls must
    // agree in both value and velocity.
    const float a = Mathf::SmoothDamp(0, 100, limited, 1, 0.1f, 5);
    const float b = Mathf::SmoothDamp(0, 5, plain, 1, 0.1f);
    EXPECT_FLOAT_EQ(a, b);
    EXPECT_FLOAT_EQ(limited, plain);

    // A long frame would nearly reach the target; the limit keeps it within maxSpeed * T.
    float velocity = 0;
    // Without a limit, one frame of 10 seconds covers nearly the whole distance, leaving about
    // 0.01.
    EXPECT_NEAR(Mathf::SmoothDamp(0, 100, velocity, 0.1f, 10), 99.99f, 0.01f);
    velocity = 0;
    const float capped = Mathf::SmoothDamp(0, 100, velocity, 0.1f, 10, 1);
    EXPECT_GT(capped, 0);
    // The cap is 1 * 0.1 = 0.1, far below the 10 units that a speed of 1 would cover in this
    // frame. The small extra term allows for float rounding.
    EXPECT_LE(capped, 0.1f + 1e-6f);

    // A negative max speed means no limit.
    float unlimited = 0;
    float reference = 0;
    // The two calls need separate velocities, because each call overwrites the one it is given.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(0, 100, unlimited, 1, 0.1f, -1), Mathf::SmoothDamp(0, 100, reference, 1, 0.1f));
}

TEST(MathSmoothDamp, DegenerateTimes) {
    float velocity = 2;
    // A frame without elapsed time must change neither value nor velocity, so motion resumes
    // unaltered after a pause.
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.5f, 0), 3.0f);
    EXPECT_EQ(velocity, 2.0f);

    // A zero smoothing time behaves as the minimum one instead of dividing by zero.
    float v0 = 0, vMin = 0;
    const float r0 = Mathf::SmoothDamp(0, 1, v0, 0, 1e-5f);
    const float rMin = Mathf::SmoothDamp(0, 1, vMin, 0.0001f, 1e-5f);
    EXPECT_TRUE(std::isfinite(r0));
    // Exact equality shows that 0 is raised to 0.0001 and then takes the same calculation, rather
    // than a special path with a similar result.
    EXPECT_EQ(r0, rMin);
    EXPECT_EQ(v0, vMin);
}

TEST(MathSmoothDamp, AngleTakesTheShortWayAndDoesNotWrap) {
    float value = 350;
    float velocity = 0;
    float previous = value;
    for (int frame = 0; frame < 600; ++frame) {
        value = Mathf::SmoothDampAngle(value, 10, velocity, 0.2f, 1.0f / 60.0f);
        // The short way from 350 to 10 is +20, so the value climbs through 360 to 370. If it
        // wrapped at 360 it would drop to near 0 and fail here, so callers must expect values
        // outside [0, 360).
        ASSERT_GE(value, previous) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 370, 1e-3f);
}

TEST(MathSmoothDamp, VectorIsPerComponentWithOneVelocity) {
    const Vector3 from{0, 5, -2};
    const Vector3 to{10, -4, 2};
    Vector3 velocity{1, 0, -1};
    const Vector3 result = Mathf::SmoothDamp(from, to, velocity, 0.4f, 0.05f);
    for (int i = 0; i < 3; ++i) {
        // The starting speeds are spelled out again because the vector call has already
        // overwritten velocity. The scalar call then updates v, which is compared with the
        // matching component.
        float v = i == 0 ? 1.0f : (i == 1 ? 0.0f : -1.0f);
        EXPECT_FLOAT_EQ(result[i], Mathf::SmoothDamp(from[i], to[i], v, 0.4f, 0.05f)) << i;
        EXPECT_FLOAT_EQ(velocity[i], v) << i;
    }
}

TEST(MathSmoothDamp, VectorMaxSpeedClampsTheChangeLength) {
    // |target - current| = 50, limited to 5 * 1: behaves like toward (3, 4, 0).
    Vector3 limited{0, 0, 0};
    Vector3 plain{0, 0, 0};
    // The change is shortened as a whole by 5 / 50, which keeps its direction. Clamping each
    // component on its own would aim at (5, 5, 0) instead.
    const Vector3 a = Mathf::SmoothDamp(Vec3::Zero, {30, 40, 0}, limited, 1, 0.1f, 5);
    const Vector3 b = Mathf::SmoothDamp(Vec3::Zero, {3, 4, 0}, plain, 1, 0.1f);
    EXPECT_TRUE(VecNear(a, b));
    EXPECT_TRUE(VecNear(limited, plain));
}

TEST(MathSmoothDamp, VectorStopsAtTheTargetWhenPassingIt) {
    Vector3 velocity{100, 0, 0};
    const Vector3 target{1, 1, 0};
    // Stopping is decided for the vector as a whole. By the scalar formula x would reach about
    // 1.13 and pass its target, while y would still be short at about 0.96; yet both end exactly
    // on the target and the velocity is cleared.
    const Vector3 result = Mathf::SmoothDamp(Vec3::Zero, target, velocity, 0.1f, 0.5f);
    EXPECT_EQ(result, target);
    EXPECT_EQ(velocity, Vec3::Zero);

    Vector3 settle{0, 0, 0};
    Vector3 value{5, -3, 2};
    for (int frame = 0; frame < 600; ++frame) value = Mathf::SmoothDamp(value, target, settle, 0.3f, 1.0f / 60.0f);
    EXPECT_TRUE(VecNear(value, target, 1e-4f));
}

// ---------------------------------------------------------------------------------------------
// Vector helpers.

TEST(MathVector, NormalizedHasAZeroThreshold) {
    // A length of 1e-5 still counts as zero and gives the zero vector, while 2e-5 is normalized.
    // Callers with very short vectors must be ready for a zero result.
    EXPECT_EQ(Vec::Normalized({1e-5f, 0, 0}), Vec3::Zero);
    EXPECT_EQ(Vec::Normalized(Vec3::Zero), Vec3::Zero);
    EXPECT_TRUE(VecNear(Vec::Normalized({2e-5f, 0, 0}), Vec3::Right));
    EXPECT_TRUE(VecNear(Vec::Normalized({3, 4, 0}), {0.6f, 0.8f, 0}));
}

TEST(MathVector, EqualUsesSquaredDistance) {
    EXPECT_TRUE(Vec::Equal({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(Vec::Equal({1, 2, 3}, {1, 2, 3.0001f}));
    // The squared distance here is 5e-11 and passes; in the next line it is 2e-10 and fails. The
    // bound is therefore on the total distance and not on single components.
    EXPECT_TRUE(Vec::Equal(Vec3::Zero, {5e-6f, 5e-6f, 0}));
    EXPECT_FALSE(Vec::Equal(Vec3::Zero, {1e-5f, 1e-5f, 0}));
}

TEST(MathVector, AngleInDegrees) {
    EXPECT_NEAR(Vec::Angle(Vec3::Right, Vec3::Up), 90, 1e-4f);
    EXPECT_NEAR(Vec::Angle(Vec3::Right, Vec3::Left), 180, 1e-4f);
    EXPECT_NEAR(Vec::Angle({2, 0, 0}, {1, 1, 0}), 45, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of coming out as NaN.
    EXPECT_EQ(Vec::Angle(Vec3::Zero, Vec3::Up), 0);
    // Nearly parallel vectors keep a meaningful angle.
    EXPECT_NEAR(Vec::Angle(Vec3::Right, {1, 1e-3f, 0}), std::atan(1e-3f) * Mathf::Rad2Deg, 1e-5f);
}

TEST(MathVector, MovingProjectingAndClamping) {
    EXPECT_TRUE(VecNear(Vec::MoveTowards(Vec3::Zero, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_TRUE(VecNear(Vec::MoveTowards({9, 0, 0}, {10, 0, 0}, 3), {10, 0, 0}));
    // Nothing is left to move and the step is 0, so a division by the distance would give NaN.
    EXPECT_TRUE(VecNear(Vec::MoveTowards(Vec3::One, Vec3::One, 0), Vec3::One));
    EXPECT_TRUE(VecNear(Vec::Lerp(Vec3::Zero, {2, 4, 6}, 0.5f), {1, 2, 3}));
    EXPECT_TRUE(VecNear(Vec::Lerp(Vec3::Zero, {2, 4, 6}, 3), {2, 4, 6}));
    // The axis has length 2, yet the result is the plain y part: projecting does not need a unit
    // axis.
    EXPECT_TRUE(VecNear(Vec::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(VecNear(Vec::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    // A zero normal describes no plane, so the vector comes back unchanged.
    EXPECT_TRUE(VecNear(Vec::ProjectOnPlane({3, 4, 5}, Vec3::Zero), {3, 4, 5}));
    // A length of 50 is scaled to 5 with its direction kept; the shorter vector in the next line
    // is left alone and not stretched.
    EXPECT_TRUE(VecNear(Vec::ClampMagnitude({30, 40, 0}, 5), {3, 4, 0}));
    EXPECT_TRUE(VecNear(Vec::ClampMagnitude({1, 1, 0}, 5), {1, 1, 0}));
    EXPECT_FLOAT_EQ(Vec::Distance({1, 1, 1}, {4, 5, 1}), 5);
    EXPECT_FLOAT_EQ(Vec::SqrMagnitude({1, 2, 2}), 9);
}

// ---------------------------------------------------------------------------------------------
// TRS.

TEST(MathTRS, ScalesThenRotatesThenTranslates) {
    const Matrix4 m = TRS({1, 2, 3}, Rotation::Euler(0, 90, 0), {2, 1, 1});
    // (1,0,0) scaled to (2,0,0), yawed to (0,0,-2), moved to (1,2,1).
    EXPECT_TRUE(VecNear(Vector3(m * Vector4(1, 0, 0, 1)), {1, 2, 1}));
    // Scaling leaves z at 1, the yaw turns it to (1,0,0), and adding (1,2,3) gives (2,2,3).
    EXPECT_TRUE(VecNear(Vector3(m * Vector4(0, 0, 1, 1)), {2, 2, 3}));
    // With w = 0 the translation column is multiplied by zero, while rotation and scale still
    // apply.
    EXPECT_TRUE(VecNear(Vector3(m * Vector4(0, 0, 1, 0)), {1, 0, 0}));  // directions ignore translation
}

}  // namespace
