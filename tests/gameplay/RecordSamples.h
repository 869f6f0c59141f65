/*
 * Builds runs in memory and compares two of them, so that the tests for each file form share the
 * same input. SampleFrame and SampleEvent make single entries, and the two run builders put them
 * together with frame indices that match their positions and times that never go back. SameRun
 * packs both runs and compares the bytes, which ties it to the packed writer: a field that the
 * writer does not store has no say in the result. Tests refer to sample events, doors and answers
 * by position, so new ones belong at the end of their lists.
 */
#pragma once
// Runs for the tests: a small one that uses every field (awkward floats, absent and empty
// Data, absent and empty PayloadId, door motions, a question) and a long generated one.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetBinary.h"

namespace GameplayTests {

using Classes::Impl::Gameplay::RecordAsset;
using Classes::Impl::Gameplay::RecordEvent;
using Classes::Impl::Gameplay::RecordEventType;
using Classes::Impl::Gameplay::RecordFrame;
using Classes::Impl::Gameplay::RecordLoadProblem;

/// Values whose text form is easy to get wrong.
inline const float AwkwardFloats[] = {
    0.0f, -0.0f, 0.1f, -0.1f, 1e-7f, 1.0f / 3.0f, 16777216.0f, 16777217.0f, 123456789.0f, 1e10f,
    std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
    std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
    std::bit_cast<float>(0x007fffffu),  // the largest denormal
    std::numeric_limits<float>::epsilon(), 3.14159265f, 2.5e-39f, 0.3f,
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(), std::bit_cast<float>(0xffc00001u)};

// Spreads v over the frame so that one awkward value reaches many fields. With an infinite v the
// sine and cosine are NaN, and with a NaN v most fields are, so frames like these can be compared
// only by their bits.
inline RecordFrame SampleFrame(int index, float time, float v) {
    RecordFrame f;
    f.Index = index;
    f.Time = time;
    f.Position = {v, -v, v * 0.5f};
    f.Rotation = Engine::Quat(0, std::sin(v), 0, std::cos(v));
    f.CameraRotation = Engine::Quat(0.1f, v, -0.2f, 0.9f);
    f.CameraOffset = {0, 1.6f, v};
    f.CameraDutch = -v;
    // Y is not the default, which is XY, so a reader that skips the field is noticed.
    f.BobberParams.axisBob = Classes::Impl::Gameplay::BobbingAxis::Y;
    f.BobberParams.speed = 6 + v;
    f.BobberParams.amount = {0.05f, v};
    // Odd frames roll and even ones do not, so both flag values are stored.
    f.BobberParams.cameraRoll.isCameraRolling = index % 2 == 1;
    f.BobberParams.cameraRoll.rollSpeed = 3.3f;
    f.BobberParams.cameraRoll.rollAngle = v;
    f.NoiseParams.FrequencyGain = 1.5f;
    f.NoiseParams.AmplitudeGain = v;
    return f;
}

// Leaving out data or payload makes it absent, which is not the same as passing an empty list or
// an empty text.
inline RecordEvent SampleEvent(float time, RecordEventType type, std::optional<std::vector<float>> data = std::nullopt,
                               std::optional<std::string> payload = std::nullopt) {
    RecordEvent e;
    e.Time = time;
    e.Type = type;
    e.Data = std::move(data);
    e.PayloadId = std::move(payload);
    return e;
}

/// Every field set, the awkward floats spread over frame fields and event data.
inline std::shared_ptr<RecordAsset> SampleRun() {
    auto run = std::make_shared<RecordAsset>();
    auto& t = run->Timeline;
    t.Version = 2;
    t.HasStartWeapon = true;
    t.StartWeapon = Classes::Impl::Gameplay::WeaponType::GrenadeGun;
    int i = 0;
    for (float v : AwkwardFloats) {
        // One frame for each awkward float, 1/60 s apart. The value goes into v and not into Time,
        // because a loaded run needs finite frame times that do not go back.
        t.Frames.push_back(SampleFrame(i, static_cast<float>(i) / 60.0f, v));
        ++i;
    }
    // The first two events are the SlowMotionIn events that open phases 1 and 2. Equal times are
    // allowed, so the list is in order although several events share a time.
    t.Events.push_back(SampleEvent(0.1f, RecordEventType::SlowMotionIn, std::nullopt, "e1,e2"));
    t.Events.push_back(SampleEvent(0.1f, RecordEventType::SlowMotionIn, std::vector<float>{3, std::nanf("")}, ""));
    t.Events.push_back(SampleEvent(0.2f, RecordEventType::SlowMotionOut, std::vector<float>{}));
    // The payload has quotes, a line break, a backslash and a non-ASCII letter, so the JSON writer
    // has to escape some characters and keep others intact.
    t.Events.push_back(SampleEvent(0.2f, RecordEventType::Kick, std::vector<float>{1}, "door \"1\"\n\\ü"));
    t.Events.push_back(SampleEvent(0.3f, RecordEventType::WeaponTrigger, std::vector<float>{2}));
    t.Events.push_back(SampleEvent(0.3f, RecordEventType::WeaponPickup,
                                   std::vector<float>(std::begin(AwkwardFloats), std::end(AwkwardFloats))));
    t.Events.push_back(SampleEvent(0.3f, RecordEventType::ImpulseGrounded));
    Classes::Impl::Gameplay::DoorBakedMotion door;
    door.DoorId = "door1";
    door.KilledEnemyId = "e2";
    door.KilledEnemyHitRbName = "Spine";
    door.KilledEnemyHitPoint = {1, 2, 3};
    // The -0 is equal to 0 in a normal comparison, so only a bitwise one shows that its sign was
    // kept.
    door.KilledEnemyHitNormal = {0, -0.0f, 1};
    door.EnemyKillTime = 0.35f;
    door.Frames.push_back({0.0f, {1, 0, 0}, Engine::QuatIdentity()});
    door.Frames.push_back({0.02f, {1.1f, 0, 1e-7f}, Engine::Quat(0, 0.7071068f, 0, 0.7071068f)});
    t.DoorsMotions.push_back(door);
    // A motion with all its defaults: it has no frames and an empty door id, which a lookup with
    // an empty id must not return.
    t.DoorsMotions.push_back({});
    run->HasQuestionAtEnd = true;
    run->EndQuestion.Text = "Which way?";
    // Neither answer gets a NextRecord, so this run can be read back with a null resolver.
    run->EndQuestion.Answers.resize(2);
    run->EndQuestion.Answers[0].Icon = "Icons/left";
    run->EndQuestion.Answers[0].Color = {0.25f, 0.5f, 0.75f, 0.1f};
    run->EndQuestion.Answers[0].ActiveObjectId = "arrow";
    // An empty text set on purpose, which has to come back empty and not as a default.
    run->EndQuestion.Answers[1].Text = "";
    return run;
}

/// `seconds` of frames at `fps`, with an event every second, as a recorder would leave them.
inline std::shared_ptr<RecordAsset> LongRun(int seconds, int fps) {
    auto run = std::make_shared<RecordAsset>();
    auto& t = run->Timeline;
    t.Version = 2;
    int count = seconds * fps;
    t.Frames.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Worked out from the index and not added up, so rounding does not build up over a long
        // run. The last frame is one step short of the full length: 2 seconds at 60 end at 119/60.
        float time = static_cast<float>(i) / static_cast<float>(fps);
        t.Frames.push_back(SampleFrame(i, time, std::sin(time * 1.7f) * 10.0f));
    }
    // Even seconds open slow motion with three ids, odd ones close it without a payload. The
    // optional is spelled out because both sides of the conditional need a common type.
    for (int s = 0; s < seconds; ++s)
        t.Events.push_back(SampleEvent(static_cast<float>(s), s % 2 ? RecordEventType::SlowMotionOut
                                                                    : RecordEventType::SlowMotionIn,
                                       std::nullopt, s % 2 ? std::optional<std::string>{} : "a,b,c"));
    return run;
}

/// Bit-exact equality of every stored field: the packed form holds each float's bits.
inline bool SameRun(const RecordAsset& a, const RecordAsset& b) {
    // Comparing bytes makes a NaN equal to the same NaN and keeps 0 apart from -0, which comparing
    // the fields as floats would get wrong both times.
    return Classes::Impl::Gameplay::RecordAssetBinary::Write(a) == Classes::Impl::Gameplay::RecordAssetBinary::Write(b);
}

}  // namespace GameplayTests
