/*
 * Checks how runs are found and loaded as resources, from real files in a temporary content
 * directory. A test writes JSON or packed files under Resources, loads them by a path without
 * extension, and looks at the run or at the captured error log. The Version number serves as a
 * marker: files that compete for the same path carry different versions, so the loaded run tells
 * which file it came from. References between runs, and from a template to a run, go through the
 * same Resources object and therefore share its loaded assets.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScopedTempDirectory.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/RecordAssetJson.h"
#include "gameplay/RecordSamples.h"

namespace GameplayTests {

/// A component that refers to a run, as the playback controller does.
class RunHolder final : public Engine::Component {
    // The level template in the tests names this type as plain RunHolder, without the namespace
    // part that is registered here.
    RAILSHOT_TYPE(RunHolder, "GameplayTests.RunHolder")

public:
    std::shared_ptr<RecordAsset> Run;
    // The name given here is the key under "fields" in a template, where the run appears as an
    // object with an "asset" path.
    void Visit(Engine::FieldVisitor& v) override { v("Run", Run); }
};

namespace {

using Classes::Impl::Gameplay::RecordAssetBinary;
using Classes::Impl::Gameplay::RecordAssetFiles;
using Classes::Impl::Gameplay::RecordAssetJson;
namespace fs = std::filesystem;

// Builds the JSON of the smallest run that loads: one frame with index 0 at time 0. An empty
// nextRecord gives an empty answer list, otherwise there is a single answer that refers to that
// path.
std::string OneFrameRun(int version, const std::string& nextRecord = {}) {
    std::string answers = nextRecord.empty() ? "[]" : R"([{"NextRecord": {"asset": ")" + nextRecord + R"("}}])";
    return R"({"Timeline": {"Version": )" + std::to_string(version) +
           R"(, "Frames": [{"Index": 0, "Time": 0}]}, "EndQuestion": {"Answers": )" + answers + "}}";
}

class RecordAssetFilesTest : public ::testing::Test {
protected:
    // The types have to be registered before a test loads anything, because the template names its
    // component type by text.
    RecordAssetFilesTest() {
        Classes::Impl::Gameplay::RegisterGameplayTypes();
        Engine::TypeRegistry::Register(Engine::TypeInfoOf<RunHolder>());
    }

    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path file = content / "Resources" / name;
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given, so sizes and stamps match the text in memory. The
        // temporary stream closes at the end of this statement, so the file is complete before the
        // caller loads it or sets its time.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // Packs a run that has no answers, which is why the JSON can be read with a null resolver. The
    // default source records no JSON that the packed bytes were made from.
    std::string Packed(int version, RecordAssetBinary::Source source = {}) {
        std::vector<RecordLoadProblem> problems;
        auto run = RecordAssetJson::Read(OneFrameRun(version), nullptr, problems);
        return RecordAssetBinary::Write(*run, source);
    }
    std::shared_ptr<RecordAsset> Load(const std::string& path) {
        // A new Resources for each call starts with nothing loaded, so a test can rewrite a file
        // and load the same path again.
        Engine::Resources resources(content.Path());
        return resources.LoadAsset<RecordAsset>(path);
    }

    Engine::ScopedLogCapture capture;
    EngineTests::ScopedTempDirectory content;
};

TEST_F(RecordAssetFilesTest, LoadsAJsonRunByPath) {
    Write("Runs/a.run.json", OneFrameRun(1));
    Engine::Resources resources(content.Path());
    EXPECT_TRUE(resources.Exists("Runs/a"));
    auto run = resources.LoadAsset<RecordAsset>("Runs/a");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Path(), "Runs/a");
    EXPECT_EQ(run->Timeline.Version, 1);
    // The second load returns the same object, not an equal copy.
    EXPECT_EQ(resources.LoadAsset<RecordAsset>("Runs/a"), run);
    EXPECT_FALSE(resources.Exists("Runs/missing"));
}

TEST_F(RecordAssetFilesTest, PackedFileWinsWhileItWasPackedFromTheJsonBesideIt) {
    using Source = RecordAssetBinary::Source;
    const std::string jsonText = OneFrameRun(1);
    const Source fromThisJson = RecordAssetBinary::SourceOf(jsonText);
    // Same length, other text: only the stamp tells them apart.
    const Source fromOtherJson = RecordAssetBinary::SourceOf(OneFrameRun(3));
    ASSERT_EQ(fromOtherJson.size, fromThisJson.size);
    struct Case {
        const char* name;
        Source source;
        bool packedIsOlder;  // as after a checkout that wrote the JSON last
        int expectedVersion;
    };
    // Version 2 means the packed file was used and version 1 the JSON. The packed file wins only
    // when both size and stamp match the JSON beside it.
    const Case cases[] = {{"packed from this JSON", fromThisJson, false, 2},
                          {"packed from this JSON, written before it", fromThisJson, true, 2},
                          {"packed from another JSON, written before it", fromOtherJson, true, 1},
                          {"packed from a JSON of another size", {fromThisJson.size + 1, fromThisJson.stamp}, false, 1},
                          {"packed without a source", {}, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path json = Write("Runs/a.run.json", jsonText);
        fs::path binary = Write("Runs/a.run", Packed(2, c.source));
        const auto jsonTime = fs::last_write_time(json);
        // The file times are set an hour apart in either direction to show that age does not
        // decide. In the second case the packed file is older than the JSON and still wins.
        fs::last_write_time(binary, jsonTime + std::chrono::hours(c.packedIsOlder ? -1 : 1));
        auto run = Load("Runs/a");
        ASSERT_TRUE(run);
        EXPECT_EQ(run->Timeline.Version, c.expectedVersion);
    }
    // The packed file left by the last case has no source and lost to the JSON a moment ago. With
    // the JSON gone there is nothing to compare it with, and it loads.
    fs::remove(content / "Resources/Runs/a.run.json");
    auto run = Load("Runs/a");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Timeline.Version, 2);
}

TEST_F(RecordAssetFilesTest, TemplatesAndAnswersReferToRunsByPath) {
    Write("Runs/b.run", Packed(2));
    Write("Runs/a.run.json", OneFrameRun(1, "Runs/b"));
    Write("Level.json", R"({"object": {"components": [{"type": "RunHolder", "fields": {"Run": {"asset": "Runs/a"}}}]}})");
    Engine::Resources resources(content.Path());
    auto prefab = resources.LoadPrefab("Level");
    ASSERT_TRUE(prefab);
    auto* holder = prefab->Root()->GetComponent<RunHolder>();
    // The holder is tested first, so a missing component fails the assertion instead of being
    // dereferenced.
    ASSERT_TRUE(holder && holder->Run);
    EXPECT_EQ(holder->Run->Path(), "Runs/a");
    auto next = holder->Run->EndQuestion.Answers.at(0).NextRecord;
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Path(), "Runs/b");
    EXPECT_EQ(next->Timeline.Version, 2);
    // The packed form of a run with an answer keeps the reference by path.
    std::vector<RecordLoadProblem> problems;
    auto repacked = RecordAssetBinary::Read(RecordAssetBinary::Write(*holder->Run),
                                            RecordAssetFiles::ResolverFor(resources), problems);
    ASSERT_TRUE(repacked);
    // This compares pointers: the resolver goes through the same Resources, so the path leads to
    // the run that is already loaded.
    EXPECT_EQ(repacked->EndQuestion.Answers[0].NextRecord, next);
}

TEST_F(RecordAssetFilesTest, BadRunsAreReportedWithTheFileAndTheFirstProblem) {
    std::string truncated = Packed(1);
    ASSERT_EQ(truncated.size(), 164u);  // the last answer count starts at byte 160
    // 161 bytes remain, so only one byte of the four-byte count at 160 is left. The problem names
    // the start of that count, not the end of the file.
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* expected;
    };
    // The expected text holds the first problem only, with the rest as a number. In the event
    // order case times 2, 1, 0 break the order twice, so event 1 is named and one more is counted.
    const Case cases[] = {
        {"malformed", "Runs/bad.run.json", R"({"Timeline": )", "line 1, column 14: malformed JSON: unexpected end of the text"},
        {"no frames", "Runs/bad.run.json", R"({"Timeline": {"Frames": []}})", "timeline: the run has no frames"},
        {"no timeline", "Runs/bad.run.json", "{}", "timeline: the run has no frames"},
        {"index", "Runs/bad.run.json", R"({"Timeline": {"Frames": [{"Index": 0}, {"Index": 2, "Time": 1}]}})",
         "frame 1: Index is 2, expected 1"},
        {"frame time", "Runs/bad.run.json",
         R"({"Timeline": {"Frames": [{"Index": 0, "Time": 1}, {"Index": 1, "Time": 0.5}]}})",
         "frame 1: time 0.5 is before the time 1 of the frame before it"},
        {"event order", "Runs/bad.run.json",
         R"({"Timeline": {"Frames": [{"Index": 0}], "Events": [{"Time": 2}, {"Time": 1}, {"Time": 0}]}})",
         "event 1: time 1 is before the time 2 of the event before it (and 1 more problems)"},
        {"NaN time", "Runs/bad.run.json", R"({"Timeline": {"Frames": [{"Index": 0, "Time": "NaN"}]}})",
         "frame 0: time nan is not a finite number"},
        {"truncated packed", "Runs/bad.run", truncated, "byte 160: question: the file ends early"},
        {"missing answer run", "Runs/bad.run.json", OneFrameRun(1, "Runs/none"),
         "/EndQuestion/Answers/0/NextRecord: run 'Runs/none' could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases switch between bad.run.json and bad.run. A JSON left from an earlier case would be
        // taken instead of the truncated packed file, which has no source.
        fs::remove_all(content / "Resources");
        fs::path file = Write(c.file, c.bytes);
        // Errors of earlier cases must not add to the count below.
        capture.Sink().Clear();
        EXPECT_FALSE(Load("Runs/bad"));
        std::string line = file.string() + ": " + c.expected + "; not loaded";
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, line), 1) << "expected: " << line << "\nlog: "
            << (capture.Sink().Lines().empty() ? "" : capture.Sink().Lines().back().message);
    }
}

// Loading a needs b for its answer, and b needs a, which is still being loaded. The loop has to
// end in one error and a null run, not in endless recursion.
TEST_F(RecordAssetFilesTest, AnswerRunsThatLoopBackAreReported) {
    Write("Runs/a.run.json", OneFrameRun(1, "Runs/b"));
    Write("Runs/b.run.json", OneFrameRun(1, "Runs/a"));
    EXPECT_FALSE(Load("Runs/a"));
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "resource 'Runs/a' includes itself"), 1);
}

}  // namespace
}  // namespace GameplayTests
