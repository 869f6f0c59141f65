/*
 * Checks the packed form of a run: what Write stores has to read back bit for bit, and bytes that
 * were cut or changed have to end in a reported problem. The tests start from good bytes that
 * Write makes out of an in-memory run, alter them where needed, and hand them to ReadBinary. The
 * outcome is judged by the returned pointer and the problem list together, since a failed read
 * gives null and exactly one problem.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetJson.h"
#include "gameplay/RecordSamples.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::RecordAssetBinary;
using Classes::Impl::Gameplay::RecordAssetJson;

// A null resolver is enough because the sample runs have no answer that refers to another run.
std::shared_ptr<RecordAsset> ReadBinary(const std::string& bytes, std::vector<RecordLoadProblem>& problems) {
    return RecordAssetBinary::Read(bytes, nullptr, problems);
}

TEST(RecordAssetBinaryTest, PackedFromJsonEqualsTheJsonRun) {
    std::vector<RecordLoadProblem> problems;
    auto fromJson = RecordAssetJson::Read(RecordAssetJson::Write(*SampleRun()), nullptr, problems);
    ASSERT_TRUE(fromJson);
    auto fromBinary = ReadBinary(RecordAssetBinary::Write(*fromJson), problems);
    ASSERT_TRUE(fromBinary) << problems.front().problem;
    EXPECT_TRUE(SameRun(*fromJson, *fromBinary));
    // The JSON texts match too, so nothing the packed form drops goes unnoticed.
    EXPECT_EQ(RecordAssetJson::Write(*fromBinary), RecordAssetJson::Write(*fromJson));
    EXPECT_FALSE(fromBinary->Timeline.Events[0].Data.has_value());
    EXPECT_TRUE(fromBinary->Timeline.Events[2].Data.has_value());
    EXPECT_EQ(fromBinary->EndQuestion.Answers[0].Color.a, 0.1f);
}

TEST(RecordAssetBinaryTest, EveryTruncationIsReportedNotReadPastTheEnd) {
    std::string bytes = RecordAssetBinary::Write(*SampleRun());
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<RecordLoadProblem> problems;
        // A copy of exactly `size` bytes, so the address sanitizer sees any read past it.
        std::string cut = bytes.substr(0, size);
        ASSERT_FALSE(ReadBinary(cut, problems)) << size;
        ASSERT_EQ(problems.size(), 1u);
    }
}

TEST(RecordAssetBinaryTest, CorruptFilesNameTheByteAndTheProblem) {
    const std::string good = RecordAssetBinary::Write(*SampleRun());
    // Copies the good bytes and overwrites four of them in the machine's own byte order, so the
    // length stays and only the chosen field changes.
    auto patched = [&](size_t offset, uint32_t value) {
        std::string b = good;
        std::memcpy(b.data() + offset, &value, sizeof value);
        return b;
    };
    const size_t timelineAt = RecordAssetBinary::HeaderSize;
    // Steps over Version (4 bytes), the one-byte HasStartWeapon flag and StartWeapon (4 bytes).
    // The offsets are counted by hand and have to follow any change of the packed layout.
    const size_t frameCountAt = timelineAt + 4 + 1 + 4;
    // 72 bytes past the start of the count: the count (4), then Index (4), Time (4), Position
    // (12), Rotation (16), CameraRotation (16), CameraOffset (12) and CameraDutch (4) of frame 0.
    const size_t firstFrameAxisAt = frameCountAt + 4 + 4 + 4 + 12 + 16 + 16 + 12 + 4;
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"no magic", "JSON" + good.substr(4), "not a packed run"},
        {"unknown format version", patched(4, 7), "format version 7 is not known"},
        {"huge frame count", patched(frameCountAt, 0xffffffffu), "timeline: a count of 4294967295 does not fit"},
        {"bad axis", patched(firstFrameAxisAt, 9), "frame 0: axisBob 9 is not a known value"},
        {"bad start weapon", patched(timelineAt + 4 + 1, 77), "StartWeapon 77 is not a known value"},
        {"bad flag", [&] { std::string b = good; b[timelineAt + 4] = 5; return b; }(), "a flag is 5, not 0 or 1"},
        {"bytes after the end", good + "xy", "2 bytes follow the last answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordLoadProblem> problems;
        EXPECT_FALSE(ReadBinary(c.bytes, problems));
        ASSERT_EQ(problems.size(), 1u);
        // With a start position of 0, rfind can match only at the front, so this is a prefix test.
        EXPECT_EQ(problems[0].place.rfind("byte ", 0), 0u);
        EXPECT_NE(problems[0].problem.find(c.problem), std::string::npos) << problems[0].problem;
    }
}

TEST(RecordAssetBinaryTest, DamagedBytesAreReportedOrReadNeverReadPastTheEnd) {
    const std::string bytes = RecordAssetBinary::Write(*SampleRun());
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = bytes;
        // One to three bytes change per round. The first four are spared, because a wrong magic
        // would end the read before any field is parsed.
        for (int n = 0; n < 1 + round % 3; ++n)
            damaged[4 + random() % (damaged.size() - 4)] = static_cast<char>(random() % 256);
        std::vector<RecordLoadProblem> problems;
        auto run = ReadBinary(damaged, problems);
        // Damage can still leave a valid run, such as one with another float value, so both
        // outcomes pass as long as null and a single problem go together.
        EXPECT_EQ(run == nullptr, problems.size() == 1);
    }
}

TEST(RecordAssetBinaryTest, LongRunKeepsItsFrames) {
    auto run = LongRun(10, 60);
    std::vector<RecordLoadProblem> problems;
    auto back = ReadBinary(RecordAssetBinary::Write(*run), problems);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Frames(), 600);
    EXPECT_TRUE(SameRun(*run, *back));
}

}  // namespace
}  // namespace GameplayTests
