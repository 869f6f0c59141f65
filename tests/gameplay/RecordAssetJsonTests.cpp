/*
 * Checks the JSON form of a run and the float text it is built on. The float tests pin down how a
 * single value is written and parsed. The run tests then write the sample run and read it back, or
 * feed hand-written and damaged text to ReadJson. Errors fall into two groups: broken syntax is
 * placed by line and column, while a well-formed value that does not fit is placed by its path in
 * the document, such as /Timeline/Frames/0/Time.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "gameplay/FloatText.h"
#include "gameplay/RecordAssetJson.h"
#include "gameplay/RecordSamples.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::RecordAssetJson;
namespace FloatText = Classes::Impl::Gameplay::FloatText;

// The null resolver means that no NextRecord path can be resolved, which one of the broken-file
// cases relies on.
std::shared_ptr<RecordAsset> ReadJson(const std::string& text, std::vector<RecordLoadProblem>& problems) {
    return RecordAssetJson::Read(text, nullptr, problems);
}

TEST(RecordFloatText, EveryAwkwardValueReadsBackBitForBit) {
    for (float value : AwkwardFloats) {
        std::string text;
        FloatText::AppendJson(text, value);
        // A start value that is not among the awkward floats, so a parser that returns true
        // without storing a result is caught.
        float back = 1234.5f;
        // Infinities and NaNs are written as quoted strings because JSON has no number for them.
        // The quotes are cut off here, since ParseNonFinite takes the bare name.
        bool ok = text.front() == '"' ? FloatText::ParseNonFinite(text.substr(1, text.size() - 2), back)
                                      : FloatText::ParseNumber(text, back);
        ASSERT_TRUE(ok) << text;
        // Bits are compared because NaN is not equal to itself, while -0 and 0 are equal as
        // floats.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << text;
    }
}

TEST(RecordFloatText, WritesTheShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest means the fewest digits that still read back as the same float: the smallest
    // denormal is about 1.4e-45, yet 1e-45 is enough to find it. The usual quiet NaN is written by
    // name alone, and a NaN with other bits adds them in hex.
    const Case cases[] = {{0.1f, "0.1"},
                          {-0.0f, "-0"},
                          {1e-7f, "1e-07"},
                          {std::numeric_limits<float>::max(), "3.4028235e+38"},
                          {std::numeric_limits<float>::denorm_min(), "1e-45"},
                          {4.0f, "4"},
                          {std::numeric_limits<float>::infinity(), "\"Infinity\""},
                          {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
                          {std::bit_cast<float>(0xffc00001u), "\"NaN:ffc00001\""}};
    for (const Case& c : cases) {
        std::string text;
        FloatText::AppendJson(text, c.value);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RecordFloatText, ParsesTinyValuesToZeroAndRejectsOverflow) {
    float value = 1;
    EXPECT_TRUE(FloatText::ParseNumber("1e-60", value));
    // Underflow is not an error. The result is zero with the sign of the text, so the negative
    // value below gives the bits of -0.
    EXPECT_EQ(std::bit_cast<uint32_t>(value), 0u);
    EXPECT_TRUE(FloatText::ParseNumber("-1e-60", value));
    EXPECT_EQ(std::bit_cast<uint32_t>(value), 0x80000000u);
    // The largest float is about 3.4e38, so 1e39 has no finite value to round to and is refused.
    EXPECT_FALSE(FloatText::ParseNumber("1e39", value));
    EXPECT_FALSE(FloatText::ParseNonFinite("NaN:00000001", value));  // those bits are a denormal, not a NaN
}

TEST(RecordAssetJsonTest, RoundTripKeepsEveryFieldBitForBit) {
    auto run = SampleRun();
    std::string text = RecordAssetJson::Write(*run);
    std::vector<RecordLoadProblem> problems;
    auto back = ReadJson(text, problems);
    ASSERT_TRUE(back) << problems.front().place << ": " << problems.front().problem;
    // SameRun compares bits, so the NaN and -0 values in the sample count as well. The text
    // comparison after it shows that writing is stable over a round trip.
    EXPECT_TRUE(SameRun(*run, *back));
    EXPECT_EQ(RecordAssetJson::Write(*back), text);
}

// Uses the first four sample events by position: no Data, an empty PayloadId, an empty Data list
// without PayloadId, and a payload with quotes, a line break, a backslash and a non-ASCII letter.
// Reordering the events in SampleRun breaks this test.
TEST(RecordAssetJsonTest, AbsentDataAndPayloadStayDistinctFromEmpty) {
    std::vector<RecordLoadProblem> problems;
    auto back = ReadJson(RecordAssetJson::Write(*SampleRun()), problems);
    ASSERT_TRUE(back);
    const auto& events = back->Timeline.Events;
    EXPECT_FALSE(events[0].Data.has_value());
    ASSERT_TRUE(events[1].PayloadId.has_value());
    EXPECT_EQ(*events[1].PayloadId, "");
    ASSERT_TRUE(events[2].Data.has_value());
    EXPECT_TRUE(events[2].Data->empty());
    EXPECT_FALSE(events[2].PayloadId.has_value());
    EXPECT_EQ(events[3].Payload(), "door \"1\"\n\\ü");
}

// The reader fills in a default-constructed run, so a key that is not in the text leaves the
// default value. A null for Data has the same effect as leaving the key out.
TEST(RecordAssetJsonTest, MissingKeysKeepDefaultsAndNullDataIsAbsent) {
    std::vector<RecordLoadProblem> problems;
    auto run = ReadJson(R"({"Timeline": {"Frames": [{"Index": 0}], "Events": [{"Type": "Kick", "Data": null}]}})",
                        problems);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Timeline.Frames[0].BobberParams.speed, 4.0f);
    EXPECT_EQ(run->Timeline.Frames[0].BobberParams.cameraRoll.rollSpeed, 4.7f);
    EXPECT_FALSE(run->Timeline.Events[0].Data.has_value());
    EXPECT_EQ(run->EndQuestion.Text, "Question");
}

TEST(RecordAssetJsonTest, BrokenFilesNameThePlaceAndTheProblem) {
    struct Case {
        const char* name;
        const char* text;
        const char* place;
        const char* problem;
    };
    // Columns count from 1 and point to where the parser stopped. In the trailing comma case that
    // is the closing bracket at 39, just after the comma. For a bad escape it is the character
    // after the escape: the q is at 29, so 30 is reported. An unterminated string is placed one
    // past its last character.
    const Case cases[] = {
        {"empty text", "", "line 1, column 1", "malformed JSON"},
        {"not an object", "[1]", "/", "expected an object"},
        {"trailing comma", R"({"Timeline": {"Frames": [{"Index": 0},]}})", "line 1, column 39", "expected a value after ','"},
        {"text after the document", R"({} x)", "line 1, column 4", "unexpected text after the document"},
        {"unterminated string", R"({"HasQuestionAtEnd)", "line 1, column 19", "unterminated string"},
        {"bad escape", R"({"EndQuestion": {"Text": "a\qb"}})", "line 1, column 30", "bad escape"},
        {"lone surrogate", R"({"EndQuestion": {"Text": "\udc00"}})", "line 1, column 33", "unpaired surrogate"},
        {"bad number", R"({"Timeline": {"Version": 01}})", "line 1, column 27", "malformed JSON"},
        {"missing value", R"({"Timeline": {"Version": }})", "line 1, column 26", "expected a value"},
        {"unknown key", R"({"Timeline": {"Frame": []}})", "/Timeline/Frame", "unknown key"},
        {"repeated key", R"({"HasQuestionAtEnd": true, "HasQuestionAtEnd": false})", "/HasQuestionAtEnd", "repeated key"},
        {"wrong kind", R"({"Timeline": {"Frames": [{"Time": "soon"}]}})", "/Timeline/Frames/0/Time", "expected a number"},
        {"integer with a fraction", R"({"Timeline": {"Frames": [{"Index": 1.5}]}})", "/Timeline/Frames/0/Index", "expected an integer"},
        {"integer out of range", R"({"Timeline": {"Version": 3000000000}})", "/Timeline/Version", "outside the int range"},
        {"float out of range", R"({"Timeline": {"Frames": [{"Time": 1e40}]}})", "/Timeline/Frames/0/Time", "outside the float range"},
        {"short vector", R"({"Timeline": {"Frames": [{"Position": [1, 2]}]}})", "/Timeline/Frames/0/Position", "expected 3 numbers, found 2"},
        {"unknown event type", R"({"Timeline": {"Events": [{"Type": "Jump"}]}})", "/Timeline/Events/0/Type", "unknown name \"Jump\""},
        {"event type by number", R"({"Timeline": {"Events": [{"Type": 3}]}})", "/Timeline/Events/0/Type", "expected a name"},
        {"data not a list", R"({"Timeline": {"Events": [{"Data": 1}]}})", "/Timeline/Events/0/Data", "expected an array"},
        {"unknown weapon", R"({"Timeline": {"StartWeapon": "Sword"}})", "/Timeline/StartWeapon", "unknown name"},
        {"bad non-finite name", R"({"Timeline": {"Frames": [{"Time": "nan"}]}})", "/Timeline/Frames/0/Time", "expected a number"},
        {"reference without a path", R"({"EndQuestion": {"Answers": [{"NextRecord": {}}]}})", "/EndQuestion/Answers/0/NextRecord", "expected {\"asset\""},
        {"reference nobody resolves", R"({"EndQuestion": {"Answers": [{"NextRecord": {"asset": "Runs/b"}}]}})", "/EndQuestion/Answers/0/NextRecord", "could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordLoadProblem> problems;
        EXPECT_FALSE(ReadJson(c.text, problems));
        // Stops the case here, because front() on an empty list would be undefined.
        ASSERT_FALSE(problems.empty());
        // The place has to match exactly, while the problem text only has to contain the expected
        // words.
        EXPECT_EQ(problems.front().place, c.place);
        EXPECT_NE(problems.front().problem.find(c.problem), std::string::npos) << problems.front().problem;
    }
}

// A value of the wrong kind or an unknown key does not stop the reader, so one pass lists all
// three in the order of the text. The run is refused all the same.
TEST(RecordAssetJsonTest, CollectsEveryValueProblemOfAFile) {
    std::vector<RecordLoadProblem> problems;
    EXPECT_FALSE(ReadJson(R"({"Timeline": {"Frames": [{"Index": true}, {"Time": []}], "Bad": 1}})", problems));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].place, "/Timeline/Frames/0/Index");
    EXPECT_EQ(problems[1].place, "/Timeline/Frames/1/Time");
    EXPECT_EQ(problems[2].place, "/Timeline/Bad");
}

TEST(RecordAssetJsonTest, DeeplyNestedUnknownValuesStopWithoutOverflowingTheStack) {
    // 100000 open brackets would mean as many nested calls in a recursive parser without a limit.
    // The value sits under an unknown key, so the depth limit has to hold for skipped values too.
    std::string text = R"({"Extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::vector<RecordLoadProblem> problems;
    EXPECT_FALSE(ReadJson(text, problems));
    // The unknown key is one problem and the nesting is the other, which ends the read.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[1].problem.find("nested too deeply"), std::string::npos);
}

TEST(RecordAssetJsonTest, DamagedTextIsReportedOrReadNeverMisread) {
    const std::string text = RecordAssetJson::Write(*SampleRun());
    // The fixed seed makes each run of the test damage the same bytes.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        // One to four characters are replaced by values below 128, which include control
        // characters and zero.
        for (int n = 0; n < 1 + round % 4; ++n) damaged[random() % damaged.size()] = static_cast<char>(random() % 128);
        // Every fiftieth round cuts off a random part of the text, the others at most one
        // character. The remainder is always smaller than the size, so at least one character
        // stays.
        damaged.resize(damaged.size() - random() % (round % 50 == 0 ? damaged.size() : 2));
        std::vector<RecordLoadProblem> problems;
        auto run = ReadJson(damaged, problems);
        // Unlike the packed form, JSON can report several problems, so null has to go with a list
        // that is not empty.
        EXPECT_EQ(run == nullptr, !problems.empty());
    }
}

}  // namespace
}  // namespace GameplayTests
