// The run tools: run-lint's problem lines and exit codes, run-pack's packed files, and their
// command lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameTypes.h"
#include "app/RunLint.h"
#include "app/RunPack.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ScopedTempDirectory.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/RecordAssetJson.h"

namespace {

using Classes::Impl::Gameplay::RecordAsset;
using Classes::Impl::Gameplay::RecordLoadProblem;
namespace fs = std::filesystem;

// Builds the JSON text of a run from its parts. The default frames pass lint, so a test about
// events need not supply any. `extra` is pasted straight after the frame array inside Timeline, so
// it must begin with a comma, as in `, "DoorsMotions": [...]`. Nothing is escaped or checked,
// which lets a test pass in wrong values on purpose.
std::string RunText(const std::string& events, const std::string& frames = R"([{"Index": 0, "Time": 0}, {"Index": 1, "Time": 0.5}])",
                const std::string& extra = "") {
    return R"({"Timeline": {"Events": )" + events + R"(, "Frames": )" + frames + extra + "}}";
}

class RunToolsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this runs many times in one process. The
    // types must be registered before Map01Guids loads a prefab and looks up its components.
    RunToolsTest() { Classes::App::RegisterAllTypes(); }

    // Returns the full path as text because the tools begin their output lines with it, and the
    // tests compare those lines exactly. A second call with the same name replaces the file.
    std::string WriteRun(const std::string& name, const std::string& text) {
        fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    int Lint(const std::vector<std::string>& files, const std::string& map = {}) {
        // Emptied first, so `out` holds the lines of the latest call alone and a test can lint
        // several times.
        out.str("");
        return Classes::App::RunLint(files, map, out);
    }
    /// The guids of one enemy and one door of the built-in map01.
    std::pair<std::string, std::string> Map01Guids() {
        Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
        auto prefab = resources.LoadPrefab("BuildMaps/map01");
        auto* enemy = prefab->Root()->GetComponentInChildren<Classes::Impl::Gameplay::Enemy>(true);
        auto* door = prefab->Root()->GetComponentInChildren<Classes::Impl::Gameplay::Door>(true);
        // The guids leave as strings of their own, since the prefab and the resources it came from
        // end with this function.
        return {enemy->Guid(), door->Guid()};
    }

    EngineTests::ScopedTempDirectory dir;
    std::ostringstream out;
};

TEST_F(RunToolsTest, CleanRunPrintsNothing) {
    // The last two events share the time 0.2: equal times are in order, and only an earlier time
    // than the event before is a problem.
    std::string file = WriteRun("ok.run.json", RunText(R"([{"Time": 0, "Type": "WeaponTrigger", "Data": [2]},
        {"Time": 0.2, "Type": "WeaponPickup", "Data": [4]}, {"Time": 0.2, "Type": "SlowMotionIn"}])"));
    EXPECT_EQ(Lint({file}), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(RunToolsTest, EachBrokenInvariantIsOneLineWithItsNumber) {
    struct Case {
        const char* name;
        std::string text;
        std::string lines;
    };
    // Each row gives a run and the lines it must cause, without the file name. An Index is
    // compared with the frame's position, not with its neighbour: for 0, 5, 2 only frame 1 is
    // reported, as 2 is right for the third frame. The malformed text has 25 characters, so its
    // end is column 26. In the last row the frame problems come before the event problems, and
    // event 1 gets two lines, one for its time and one for its Data.
    const Case cases[] = {
        {"no frames", RunText("[]", "[]"), "timeline: the run has no frames\n"},
        {"index", RunText("[]", R"([{"Index": 0}, {"Index": 5}, {"Index": 2}])"), "frame 1: Index is 5, expected 1\n"},
        {"frame time", RunText("[]", R"([{"Index": 0, "Time": 1}, {"Index": 1, "Time": 0.25}])"),
         "frame 1: time 0.25 is before the time 1 of the frame before it\n"},
        {"event order", RunText(R"([{"Time": 0.3}, {"Time": 0.1}])"),
         "event 1: time 0.1 is before the time 0.3 of the event before it\n"},
        {"trigger without data", RunText(R"([{"Type": "WeaponTrigger"}])"),
         "event 0: WeaponTrigger needs exactly one Data slot (a WeaponTriggers value), has no Data\n"},
        {"trigger with two slots", RunText(R"([{"Type": "WeaponTrigger", "Data": [1, 1]}])"),
         "event 0: WeaponTrigger needs exactly one Data slot (a WeaponTriggers value), has 2\n"},
        {"unknown trigger", RunText(R"([{"Type": "WeaponTrigger", "Data": [3]}])"),
         "event 0: WeaponTrigger Data [3] is not a WeaponTriggers value\n"},
        {"pickup of no weapon", RunText(R"([{"Type": "WeaponPickup", "Data": [-1]}])"),
         "event 0: WeaponPickup Data [-1] is not a WeaponType value\n"},
        {"malformed", "{\"Timeline\": {\"Frames\": [", "line 1, column 26: malformed JSON: unexpected end of the text\n"},
        {"two problems", RunText(R"([{"Time": 1}, {"Time": 0, "Type": "WeaponPickup"}])", R"([{"Index": 3}])"),
         "frame 0: Index is 3, expected 0\n"
         "event 1: time 0 is before the time 1 of the event before it\n"
         "event 1: WeaponPickup needs exactly one Data slot (a WeaponType value), has no Data\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row reuses the same name; opening the stream truncates what the row before it
        // wrote.
        std::string file = WriteRun("bad.run.json", c.text);
        EXPECT_EQ(Lint({file}), 1);
        std::string expected;
        std::istringstream lines(c.lines);
        // Puts the path in front of each expected line, so a row with three problems expects three
        // prefixed lines. getline drops the newline, hence the one added back.
        for (std::string line; std::getline(lines, line);) expected += file + ": " + line + "\n";
        EXPECT_EQ(out.str(), expected);
    }
}

TEST_F(RunToolsTest, EveryFileIsCheckedAndMissingFilesAreProblems) {
    std::string good = WriteRun("good.run.json", RunText("[]"));
    std::string missing = (dir / "missing.run.json").string();
    // The good file stands between two bad ones: checking goes on after the first problem, the
    // good one adds no line, and the exit code is still 1. Problems of a file as a whole have the
    // place "/".
    EXPECT_EQ(Lint({missing, good, dir.Path().string()}), 1);
    EXPECT_EQ(out.str(), missing + ": /: no such file\n" + dir.Path().string() + ": /: not a file\n");
}

TEST_F(RunToolsTest, WithAMapGuidsMustNameItsObjects) {
    auto [enemy, door] = Map01Guids();
    // Covers the guids that must pass: an enemy and a door of the map, an empty guid for a kick,
    // and the player's own guid for a used object.
    std::string good = WriteRun("good.run.json", RunText(R"([{"Type": "SlowMotionIn", "PayloadId": ")" + enemy +
                                                     R"("}, {"Type": "Kick", "PayloadId": ")" + door + R"("},
        {"Type": "Kick", "PayloadId": ""}, {"Type": "UseObject", "PayloadId": ")" +
                                                     Classes::Impl::Gameplay::Player::PlayerGuid + R"("}])"));
    EXPECT_EQ(Lint({good}, "map01"), 0);
    EXPECT_EQ(out.str(), "");

    // The enemy payload is a list split at commas, so "<enemy>,ghost," has three entries: a known
    // one, an unknown one and an empty one after the last comma. An absent payload is a problem
    // for UseObject, although the empty one of a kick passed above. The door motion has a valid
    // door, so just its killed enemy is reported.
    std::string bad = WriteRun("bad.run.json",
                               RunText(R"([{"Type": "SlowMotionIn", "PayloadId": ")" + enemy + R"(,ghost,"},
        {"Type": "Kick", "PayloadId": "nodoor"}, {"Type": "UseObject"}])",
                                   R"([{"Index": 0}])", R"(, "DoorsMotions": [{"DoorId": ")" + door +
                                   R"(", "KilledEnemyId": "nobody"}])"));
    EXPECT_EQ(Lint({bad}, "map01"), 1);
    EXPECT_EQ(out.str(), bad + ": event 0: enemy 'ghost' names no object of the map\n" + bad +
                             ": event 0: empty guid in the enemy list '" + enemy + ",ghost,'\n" + bad +
                             ": event 1: door 'nodoor' names no object of the map\n" + bad +
                             ": event 2: usable '' names no object of the map\n" + bad +
                             ": door motion 0: killed enemy 'nobody' names no object of the map\n");
    // Without the map the guids are not checked.
    EXPECT_EQ(Lint({bad}), 0);
}

TEST_F(RunToolsTest, UnknownMapIsAUsageError) {
    std::string good = WriteRun("good.run.json", RunText("[]"));
    // The run itself is fine; code 2 tells a map that cannot be loaded apart from code 1, which
    // means problems in the runs.
    EXPECT_EQ(Lint({good}, "nomap"), 2);
    EXPECT_EQ(out.str(), "map 'nomap': cannot be loaded from BuildMaps/nomap\n");
}

TEST_F(RunToolsTest, PackWritesTheSameRunNextToTheJson) {
    std::string json = WriteRun("a.run.json", RunText(R"([{"Time": 0.1, "Type": "Kick", "Data": [1], "PayloadId": "d"}])"));
    std::ostringstream packOut;
    EXPECT_EQ(Classes::App::RunPack({json}, packOut), 0);
    std::string packed = (dir / "a.run").string();
    // The size is taken from the file on disk, so the printed number must match what was really
    // written. The two frames are RunText's default ones.
    EXPECT_EQ(packOut.str(), packed + ": " + std::to_string(fs::file_size(packed)) + " bytes, 2 frames, 1 events\n");
    Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
    auto resolve = Classes::Impl::Gameplay::RecordAssetFiles::ResolverFor(resources);
    std::vector<RecordLoadProblem> problems;
    // Both reads add to one problem list and use the same resolver, so the two assets differ only
    // by the format they came from.
    auto fromJson = Classes::Impl::Gameplay::RecordAssetFiles::ReadFile(json, resolve, problems);
    auto fromPacked = Classes::Impl::Gameplay::RecordAssetFiles::ReadFile(packed, resolve, problems);
    ASSERT_TRUE(fromJson && fromPacked);
    // Compares the two assets by packing both again, which covers the fields the packed form
    // holds.
    EXPECT_EQ(Classes::Impl::Gameplay::RecordAssetBinary::Write(*fromPacked),
              Classes::Impl::Gameplay::RecordAssetBinary::Write(*fromJson));
    // Lint takes the packed form as well as the JSON.
    EXPECT_EQ(Lint({packed}), 0);
}

// The game reads the shipped runs in their packed form: each one must be packed from its
// JSON as committed and hold every field of it.
TEST_F(RunToolsTest, ShippedRunsArePackedFromTheirJsonAndReadBackToIt) {
    using Classes::Impl::Gameplay::RecordAssetFiles;
    Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
    const fs::path resourcesFolder = Engine::Resources::DefaultContentDirectory() / "Resources";
    auto resolve = RecordAssetFiles::ResolverFor(resources);
    int runs = 0;
    for (const auto& entry : fs::directory_iterator(resourcesFolder / "Runs")) {
        const std::string name = entry.path().filename().string();
        // The folder also holds the packed files; each is reached through its JSON partner below.
        if (!name.ends_with(RecordAssetFiles::JsonExtension)) continue;
        SCOPED_TRACE(name);
        // Counted so that an empty folder, where the loop would check nothing, fails at the end.
        ++runs;
        // The path without an extension is what Locate takes; adding the binary extension gives
        // the packed file that must lie beside the JSON.
        const std::string path = "Runs/" + name.substr(0, name.size() - RecordAssetFiles::JsonExtension.size());
        const fs::path packed = resourcesFolder / (path + std::string(RecordAssetFiles::BinaryExtension));
        ASSERT_TRUE(fs::is_regular_file(packed)) << "rerun the content pipeline (run-pack)";
        // Locate must choose the packed file here. When it answers with another path, the packed
        // file does not belong to the JSON text now in the folder.
        EXPECT_EQ(RecordAssetFiles::Locate(resourcesFolder, path), packed) << "packed from another JSON text";
        std::vector<RecordLoadProblem> problems;
        auto fromJson = RecordAssetFiles::ReadFile(entry.path(), resolve, problems);
        auto fromPacked = RecordAssetFiles::ReadFile(packed, resolve, problems);
        ASSERT_TRUE(fromJson && fromPacked) << problems.front().problem;
        // Both writers are needed. If the packed form dropped a field, packing both assets again
        // would drop it from each and they would look equal; writing them as JSON shows the
        // difference.
        EXPECT_EQ(Classes::Impl::Gameplay::RecordAssetBinary::Write(*fromPacked),
                  Classes::Impl::Gameplay::RecordAssetBinary::Write(*fromJson));
        EXPECT_EQ(Classes::Impl::Gameplay::RecordAssetJson::Write(*fromPacked),
                  Classes::Impl::Gameplay::RecordAssetJson::Write(*fromJson));
    }
    EXPECT_GT(runs, 0);
}

TEST_F(RunToolsTest, PackRefusesBadRunsAndOtherNames) {
    std::string bad = WriteRun("bad.run.json", RunText("[]", "[]"));
    std::string other = WriteRun("other.json", RunText("[]"));
    std::ostringstream packOut;
    // The two files fail for different reasons, one for its content and one for its name, and the
    // second is still reported after the first was refused.
    EXPECT_EQ(Classes::App::RunPack({bad, other}, packOut), 1);
    EXPECT_EQ(packOut.str(), bad + ": timeline: the run has no frames\n" + other +
                                 ": /: not a JSON run (expected a name ending in .run.json)\n");
    // A refused run must not leave a packed file behind.
    EXPECT_FALSE(fs::exists(dir / "bad.run"));
}

TEST(RunToolsCommandLine, SubcommandsTakeFilesAndAMap) {
    std::vector<std::string> args = {"railshot", "run-lint", "a.run.json", "b.run", "--map", "map02"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so that vector must not change until parsing
    // is done.
    for (auto& a : args) argv.push_back(a.data());
    int exitCode = 0;
    auto line = Classes::App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->tool, "run-lint");
    EXPECT_EQ(line->toolFiles, (std::vector<std::string>{"a.run.json", "b.run"}));
    EXPECT_EQ(line->toolMap, "map02");

    std::vector<std::string> game = {"railshot", "--headless"};
    std::vector<char*> gameArgv;
    for (auto& a : game) gameArgv.push_back(a.data());
    auto plain = Classes::App::ParseCommandLine(2, gameArgv.data(), exitCode);
    ASSERT_TRUE(plain);
    // An empty tool name marks a plain start of the game, with no subcommand.
    EXPECT_EQ(plain->tool, "");
}

}  // namespace
