// run-bake-doors: map01's run played headless bakes the motions of the three doors it kicks,
// in kick order, and keeps every other field of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/RunBakeDoors.h"
#include "app/RunLint.h"
#include "app/SessionFixture.h"
#include "engine/Resources.h"
#include "gameplay/Door.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/RecordAssetJson.h"

namespace {

using namespace Classes::Impl::Gameplay;
namespace fs = std::filesystem;

// Baking rewrites the run file in place, so the tests work on copies in the session's data folder
// and the game's content stays as it is. A test reads the file before and after the tool runs and
// compares the two.
class RunBakeDoorsTest : public AppTests::SessionFixture {
protected:
    /// A copy of a run of the game's content in this test's folder.
    std::string CopyRun(const std::string& name) {
        const fs::path source = Engine::Resources::DefaultContentDirectory() / "Resources" / "Runs" / (name + ".run.json");
        const fs::path copy = data.Path() / (name + ".run.json");
        // Overwriting lets a test copy the same run twice without an error.
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }
    static std::shared_ptr<RecordAsset> Read(const std::string& file) {
        std::vector<RecordLoadProblem> problems;
        // The resolver refuses every reference with an error and a null asset, so reading a run
        // here loads no other asset.
        auto asset = RecordAssetFiles::ReadFile(file, [](const std::string&, std::string& error) {
            error = "not resolved here";
            return std::shared_ptr<RecordAsset>();
        }, problems);
        // GoogleTest evaluates the streamed message only on failure, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(problems.empty()) << problems.front().place << ": " << problems.front().problem;
        return asset;
    }
    static std::string Text(const std::string& file) {
        // Binary mode keeps line endings as they are on disk, which a byte for byte comparison
        // needs.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::ostringstream out;
};

TEST_F(RunBakeDoorsTest, BakesTheKickedDoorsInKickOrderAndKeepsEverythingElse) {
    const std::string file = CopyRun("map01");
    // Has to be read before the tool runs, since afterwards the file holds the baked motions.
    auto before = Read(file);
    ASSERT_TRUE(before);
    std::vector<std::string> kicks;
    for (const RecordEvent& e : before->Timeline.Events)
        if (e.Type == RecordEventType::Kick) kicks.push_back(e.Payload());
    // Stops the test here if the count is off, because the loop below indexes `kicks` by motion.
    ASSERT_EQ(kicks.size(), 3u);

    ASSERT_EQ(Classes::App::RunBakeDoors({file}, "map01", out), 0) << out.str();
    EXPECT_NE(out.str().find("3 door motions baked"), std::string::npos) << out.str();
    auto after = Read(file);
    ASSERT_TRUE(after);
    const auto& motions = after->Timeline.DoorsMotions;
    ASSERT_EQ(motions.size(), 3u);
    for (size_t i = 0; i < motions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(motions[i].DoorId, kicks[i]);
        // An assertion rather than an expectation: front() and back() below need at least one
        // frame.
        ASSERT_GT(motions[i].FramesCount(), 10);
        EXPECT_GE(motions[i].Frames.front().Time, 0);
        EXPECT_LT(motions[i].Frames.back().Time, Door::RecordTime);
        // Times must strictly rise, so two frames with the same time fail as well.
        for (int f = 1; f < motions[i].FramesCount(); ++f) ASSERT_GT(motions[i].Frames[f].Time, motions[i].Frames[f - 1].Time);
        // The door ends open.
        EXPECT_GT(Engine::Rotation::Angle(motions[i].Frames.back().Rotation, Engine::QuatIdentity()), 45);
    }
    // Everything but the motions as it was, bit for bit.
    before->Timeline.DoorsMotions = motions;
    // With the new motions copied into `before`, a difference in the two texts can come only from
    // some other field. The comparison reaches as far as the fields that Write puts out.
    EXPECT_EQ(RecordAssetJson::Write(*before), RecordAssetJson::Write(*after));
    std::ostringstream lint;
    // With the map given, lint also checks guids against the objects of map01, not just the shape
    // of the run.
    EXPECT_EQ(Classes::App::RunLint({file}, "map01", lint), 0) << lint.str();

    // Baking again replaces the motions rather than adding to them.
    Restart();
    // The input is now the already baked file, so appending would leave six motions instead of
    // three.
    ASSERT_EQ(Classes::App::RunBakeDoors({file}, "map01", out), 0) << out.str();
    EXPECT_EQ(Read(file)->Timeline.DoorsMotions.size(), 3u);
}

TEST_F(RunBakeDoorsTest, WrongArgumentsAndUnreadableRunsLeaveTheFileAsItWas) {
    const std::string run = CopyRun("map01");
    const std::string broken = (data.Path() / "broken.run.json").string();
    // The frame array is left open, so parsing fails at the end of the text. The temporary stream
    // closes at the end of this statement, so the text is on disk before the tool reads it.
    std::ofstream(broken) << R"({"Timeline": {"Frames": [)";
    // Exit code 2 stands for arguments the tool cannot work with, 1 for a run it cannot read. The
    // first row cuts the five characters of ".json", which turns map01.run.json into map01.run.
    const struct {
        const char* what;
        std::vector<std::string> files;
        const char* map;
        int exitCode;
    } cases[] = {
        {"not a JSON run", {run.substr(0, run.size() - 5)}, "map01", 2},
        {"two files", {run, run}, "map01", 2},
        {"no map", {run}, "", 2},
        {"an unknown map", {run}, "map99", 2},
        {"a broken run", {broken}, "map01", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are compared in every case, so a tool that wrote to the file it was not given
        // would be noticed too.
        const std::string runText = Text(run), brokenText = Text(broken);
        std::ostringstream lines;
        EXPECT_EQ(Classes::App::RunBakeDoors(c.files, c.map, lines), c.exitCode) << lines.str();
        EXPECT_FALSE(lines.str().empty());
        EXPECT_EQ(Text(run), runText);
        EXPECT_EQ(Text(broken), brokenText);
        // Gives the next case a session that the tool has not yet used.
        Restart();
    }
}

TEST(RunBakeDoorsCommandLineTest, TakesOneRunAndTheMap) {
    const struct {
        std::vector<const char*> args;
        bool parsed;
    } cases[] = {
        {{"railshot", "run-bake-doors", "a.run.json", "--map", "map01"}, true},
        {{"railshot", "run-bake-doors", "a.run.json"}, false},
        {{"railshot", "run-bake-doors", "--map", "map01"}, false},
        {{"railshot", "run-bake-doors", "a.run.json", "b.run.json", "--map", "map01"}, false},
    };
    for (const auto& c : cases) {
        // The argument counts 5, 3, 4 and 6 all differ, so the number alone tells which row
        // failed.
        SCOPED_TRACE(c.args.size());
        std::vector<char*> argv;
        // The pointers lead to string literals, so this works only while the parser leaves its
        // arguments unwritten.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        int exitCode = 0;
        // Keeps the parser's messages out of the test log. Both captures must be ended before the
        // next row, as GoogleTest aborts when a stream is captured twice at once; that is why they
        // end ahead of the assertion.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        auto line = Classes::App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(line.has_value(), c.parsed);
        if (!line) continue;
        EXPECT_EQ(line->tool, "run-bake-doors");
        EXPECT_EQ(line->toolFiles, (std::vector<std::string>{"a.run.json"}));
        EXPECT_EQ(line->toolMap, "map01");
    }
}

}  // namespace
