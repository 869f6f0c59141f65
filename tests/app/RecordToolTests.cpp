// The authoring tool end to end, headless: a script of keys and mouse axes records a take on
// map01, which passes run-lint and plays back along the recorded path; and what the tool does
// with bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/RecordTool.h"
#include "app/RunLint.h"
#include "app/TakePlayback.h"
#include "app/SessionFixture.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/maps/Map.h"

namespace {

using namespace Classes;
using Impl::Gameplay::RecordAsset;
using Impl::Gameplay::RecordEventType;
using Impl::Gameplay::RecordFrame;

/// An input script from frame `base` (once the map is loaded): walk to each door of map01 (over
/// its slide zone and its jump pad), stop short of it, glance left and back with the mouse and
/// kick it; slow motion in and out after the first kick; F4 at the end.
std::string WalkAndKickScript(int base) {
    std::ostringstream s;
    s << R"({"events": [)";
    auto axis = [&](int frame, const char* name, float value) {
        s << R"({"frame": )" << base + frame << R"(, "axis": {")" << name << R"(": )" << value << "}},";
    };
    auto key = [&](int frame, const char* name) {
        s << R"({"frame": )" << base + frame << R"(, "key": ")" << name << R"("},)";
    };
    // Walking at 200 × 1/60 m a frame: 162 frames to 1.5 m before the first door, 218 a room.
    const int walks[][2] = {{0, 162}, {300, 518}, {590, 808}};
    for (const auto& walk : walks) {
        axis(walk[0], "Vertical", 1);
        axis(walk[1], "Vertical", 0);
        // The mouse axes last one frame each.
        for (int f = 0; f < 20; ++f) axis(walk[1] + 3 + f, "Mouse X", -1);
        for (int f = 0; f < 20; ++f) axis(walk[1] + 23 + f, "Mouse X", 1);
        for (int f = 0; f < 10; ++f) axis(walk[1] + 3 + f, "Mouse Y", f < 5 ? 0.5f : -0.5f);
        key(walk[1] + 52, "Space");
    }
    key(230, "Left Shift");
    key(270, "Left Shift");
    s << R"({"frame": )" << base + 920 << R"(, "key": "F4"}]})";
    return s.str();
}

int RunMain(std::vector<std::string> args, std::string& printed) {
    args.insert(args.begin(), "railshot");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = App::Main(static_cast<int>(argv.size()), argv.data());
    printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    return code;
}

/// The distance from `p` to the route of `frames` and the frame nearest to it.
float DistanceToRoute(const std::vector<RecordFrame>& frames, Engine::Vector3 p, size_t& nearest) {
    float best = 1e9f;
    for (size_t i = 1; i < frames.size(); ++i) {
        const Engine::Vector3 a = frames[i - 1].Position, b = frames[i].Position, ab = b - a;
        const float length = glm::dot(ab, ab);
        const float t = length > 0 ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
        const float d = Engine::Vec::Distance(p, a + ab * t);
        if (d < best) {
            best = d;
            nearest = t < 0.5f ? i - 1 : i;
        }
    }
    return best;
}

class RecordToolTest : public AppTests::SessionFixture {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = (data / name).string();
        std::ofstream(file) << text;
        return file;
    }
    std::vector<std::string> Record(const std::string& script) {
        return {"--record", "map01", "--headless", "--input", Write("script.json", script), "--data-dir",
                (data / "tool").string()};
    }
    std::shared_ptr<RecordAsset> Read(const std::filesystem::path& file) {
        std::vector<Impl::Gameplay::RecordLoadProblem> problems;
        auto run = Impl::Gameplay::RecordAssetFiles::ReadFile(file, {}, problems);
        EXPECT_TRUE(problems.empty()) << problems.front().place << ": " << problems.front().problem;
        return run;
    }
    /// The n-th take's default file in data folder `folder`.
    static std::filesystem::path Take(const std::filesystem::path& folder, int n) {
        return folder / "takes" / ("map01-take" + std::to_string(n) + ".run.json");
    }
};

TEST_F(RecordToolTest, AScriptedTakeKicksEveryDoorPassesLintAndPlaysBackAlongItsPathToTheFinalDoor) {
    {
        // The script starts once the map with the live character is there, however long the
        // loading takes.
        App::CommandLine commandLine;
        commandLine.authoring.recordMap = "map01";
        std::ostringstream printed;
        App::RecordTool tool(commandLine, printed, printed);
        App::GameSession& recording = Start(commandLine);
        ASSERT_EQ(tool.Prepare(recording), 0) << printed.str();
        while (recording.FrameCount() < 3000 && !Impl::Gameplay::Player::IsExist()) recording.Frame();
        const int base = recording.FrameCount() + 30;
        auto script = Engine::InputScript::Parse(WalkAndKickScript(base), "script");
        ASSERT_TRUE(script);
        recording.Runtime().GetInput().SetScript(std::move(*script));
        while (recording.FrameCount() < base + 2000 && !recording.Runtime().QuitRequested()) recording.Frame();
        tool.Finish();
        Restart();
        ASSERT_TRUE(std::filesystem::exists(Take(data.Path(), 1))) << printed.str();
        EXPECT_NE(printed.str().find("take 1 saved: " + Take(data.Path(), 1).string()), std::string::npos) << printed.str();
    }
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "takes" / "map01-take1.autosave.run.json"))
        << "the autosave goes once the take is saved";
    auto take = Read(Take(data.Path(), 1));
    ASSERT_TRUE(take);
    std::vector<RecordEventType> types;
    std::vector<std::string> doors;
    for (const auto& e : take->Timeline.Events) {
        types.push_back(e.Type);
        if (e.Type == RecordEventType::Kick) doors.push_back(e.Payload());
    }
    // The jump pad in the third room throws the character and records its landing.
    EXPECT_EQ(types, (std::vector<RecordEventType>{RecordEventType::Kick, RecordEventType::SlowMotionIn,
                                                   RecordEventType::SlowMotionOut, RecordEventType::Kick,
                                                   RecordEventType::ImpulseAdded, RecordEventType::ImpulseGrounded,
                                                   RecordEventType::Kick}));
    // The slide zone of the second room lowered the camera, and the jump lifted the character.
    float lowestEye = 10, highestFeet = -10;
    for (const RecordFrame& f : take->Timeline.Frames) {
        lowestEye = std::min(lowestEye, f.CameraOffset.y);
        highestFeet = std::max(highestFeet, f.Position.y);
    }
    EXPECT_LT(lowestEye, 1.0f);
    EXPECT_GT(highestFeet, 0.2f);
    ASSERT_EQ(doors.size(), 3u);
    for (const auto& d : doors) EXPECT_FALSE(d.empty()) << "a door was in reach of every kick";
    EXPECT_NE(doors[0], doors[1]);
    EXPECT_NE(doors[1], doors[2]);
    EXPECT_EQ(take->Timeline.Version, 1);
    EXPECT_TRUE(take->Timeline.HasStartWeapon);

    std::ostringstream lint;
    EXPECT_EQ(App::RunLint({Take(data.Path(), 1).string()}, "map01", lint), 0) << lint.str();

    // Played back by the test-lab driver on map01 until the final door.
    App::CommandLine commandLine;
    commandLine.testLoop = true;
    commandLine.authoring.mapName = "map01";
    commandLine.authoring.runFile = Take(data.Path(), 1).string();
    std::ostringstream errors;
    App::TakePlayback playback(commandLine, errors);
    App::GameSession& game = Start(commandLine);
    ASSERT_EQ(playback.Prepare(game), 0) << errors.str();
    bool finalDoor = false;
    Impl::Gameplay::Events::DoorKicked.Add(this, [&](Impl::Gameplay::Door* door) { finalDoor |= door && door->IsFinalDoor; });
    // The character follows the recorded route, and its camera the recorded looks, behind them
    // by the playback's smoothing (a fraction of a second) while it turns.
    float worstPosition = 0, worstLook = 0;
    int compared = 0;
    const auto& frames = take->Timeline.Frames;
    for (int frame = 0; frame < 3000 && !finalDoor; ++frame) {
        game.Frame();
        auto* player = Impl::Gameplay::Player::IsExist() ? Impl::Gameplay::Player::Instance() : nullptr;
        auto* controller = player ? player->PlaybackController() : nullptr;
        if (!controller || !controller->IsPlaying() || controller->Time() < 0.5f ||
            controller->Time() > take->Duration())
            continue;
        size_t nearest = 0;
        worstPosition = std::max(worstPosition, DistanceToRoute(frames, player->transform().position(), nearest));
        const float t = controller->Time();
        float look = 180;
        for (const RecordFrame& f : frames)
            if (f.Time >= t - 0.4f && f.Time <= t + 0.05f)
                look = std::min(look, Engine::Vec::Angle(f.CameraRotation * Engine::Vector3(0, 0, 1),
                                                         player->CameraPivot->forward()));
        worstLook = std::max(worstLook, look);
        ++compared;
    }
    Impl::Gameplay::Events::DoorKicked.Remove(this);
    playback.Finish();
    EXPECT_TRUE(finalDoor);
    EXPECT_LT(worstPosition, 0.1f);
    EXPECT_GT(compared, 600);
    EXPECT_LT(worstLook, 3.0f);
}

TEST_F(RecordToolTest, BadInputIsReportedInOneLineAndLosesNoTake) {
    std::string printed;
    EXPECT_EQ(RunMain({"--record", "nomap", "--headless", "--data-dir", (data / "tool").string()}, printed), 2);
    EXPECT_NE(printed.find("map 'nomap'"), std::string::npos) << printed;
    EXPECT_EQ(RunMain({"--record", "../BuildMaps/map01", "--headless", "--data-dir", (data / "tool").string()}, printed), 2);

    // F4 before any input: nothing recorded, nothing written.
    EXPECT_EQ(RunMain(Record(R"({"events": [{"frame": 320, "key": "F4"}]})"), printed), 0);
    EXPECT_NE(printed.find("no frames recorded, nothing written"), std::string::npos) << printed;
    EXPECT_FALSE(std::filesystem::exists(data / "tool" / "takes" / "map01-take1.run.json"));

    // An output path that cannot be written: named, and the take goes to the data folder.
    const std::string blocker = Write("file", "not a folder");
    const std::string out = blocker + "/take.run.json";
    auto args = Record(R"({"events": [{"frame": 300, "axis": {"Vertical": 1}}, {"frame": 360, "key": "F4"}]})");
    args.insert(args.end(), {"--out", out});
    EXPECT_EQ(RunMain(args, printed), 0);
    EXPECT_NE(printed.find(out + ": cannot be written"), std::string::npos) << printed;
    EXPECT_NE(printed.find("take 1 saved: " + Take(data / "tool", 1).string()), std::string::npos) << printed;
    auto take = Read(Take(data / "tool", 1));
    ASSERT_TRUE(take);
    EXPECT_FALSE(take->Timeline.Frames.empty());
}

}  // namespace
