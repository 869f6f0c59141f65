// The character as part of a loaded map: placed on its run's first frame, and a run that cannot
// be loaded.
#include "engine/Input.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "ui/UILoading.h"

using namespace Classes::Impl::Gameplay;

namespace {

class PlayerMapTest : public GameplayTests::GameFixture {
protected:
    // Writes the bounds resource and a level whose player stands at (4, 0, 4), away from any
    // position used in the runs, so the final position tells which source placed the character.
    // The run path is pasted into the JSON unescaped and must not contain quotes or backslashes.
    void WriteMap(const std::string& runPath) {
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        WriteResource("BuildMaps/level", R"({"object": {"components": [{"type": "Map"}], "children": [
            {"name": "Player", "position": [4, 0, 4], "components": [{"type": "Player"},
                {"type": "PlayerPlaybackController", "fields": {"RecordAssetPath": ")" + runPath + R"("}}]}]}})");
    }
    void WriteRun(const std::string& path, const std::string& text) {
        auto file = content / "Resources" / (path + ".run.json");
        // An output stream does not create missing folders, so the path has to exist before the
        // file is opened.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Starts a runtime on the files written so far, so the map and its run have to be written
    // first. Returns null when the prefab fails to load, or when no player came into being.
    Player* Load() {
        StartRuntime(content.Path());
        auto* world = scene->CreateGameObject("World")->AddComponent<World>();
        auto* loading = scene->CreateGameObject("Loading")->AddComponent<Classes::Impl::UI::UILoading>();
        // A hide start close to zero lies almost half a second back after the 30 frames below,
        // long enough for a tap to be accepted.
        loading->PrevHideStartTime = 0.01f;
        prefab = runtime->GetResources().LoadPrefab("BuildMaps/level");
        EXPECT_TRUE(prefab);
        // ASSERT macros need a function returning void, so the failure is noted above and the null
        // result stops the caller at its own assertion.
        if (!prefab) return nullptr;
        world->LoadMapFromTemplate(prefab->Root()->GetComponent<Maps::Map>(), Maps::MapSource::MainList, 0);
        Step(30);
        return Player::Instance();
    }
    // Kept in the fixture so that the template outlives Load while the map made from it is in use.
    std::shared_ptr<Engine::Prefab> prefab;
};

TEST_F(PlayerMapTest, ALoadedMapPlacesTheCharacterOnItsRunsFirstFrame) {
    WriteMap("Runs/good");
    WriteRun("Runs/good", R"({"Timeline": {"Frames": [{"Index": 0, "Time": 0, "Position": [1, 0, 2]},
                                                      {"Index": 1, "Time": 1, "Position": [1, 0, 3]}]}})");
    Player* player = Load();
    ASSERT_NE(player, nullptr);
    // The run's first frame wins over the pose from the level, and it does so before any tap.
    EXPECT_EQ(player->transform().position(), Engine::Vector3(1, 0, 2));
    PlayerPlaybackController* playback = player->PlaybackController();
    EXPECT_TRUE(playback->CanStartFromTap(Engine::Finger{}));
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(PlayerMapTest, ARunThatCannotBeLoadedLeavesTheCharacterAtItsPlacedPoseAndNeverStarts) {
    // One run exists but has no frames, the other has no file at all. Both have to end the same
    // way.
    for (const char* run : {"Runs/broken", "Runs/missing"}) {
        SCOPED_TRACE(run);
        WriteMap(run);
        WriteRun("Runs/broken", R"({"Timeline": {"Frames": []}})");
        Player* player = Load();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(Maps::Map::Loaded(), nullptr);
        EXPECT_EQ(player->transform().position(), Engine::Vector3(4, 0, 4));
        // Exactly one message is expected per round, which is why the captured log is cleared at
        // the end of the loop.
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "the run does not start"), 1);
        PlayerPlaybackController* playback = player->PlaybackController();
        EXPECT_FALSE(playback->CanStartFromTap(Engine::Finger{}));
        // A real tap goes through the input as well, since the check above asks the controller
        // without trying to start it.
        runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerDown, 0, {640, 360}});
        Step(30);
        EXPECT_FALSE(playback->IsPlaying());
        EXPECT_EQ(player->transform().position(), Engine::Vector3(4, 0, 4));
        // The prefab is released before the runtime that loaded it, and the next round starts a
        // fresh one.
        prefab.reset();
        runtime.reset();
        capture.Sink().Clear();
    }
}

}  // namespace
