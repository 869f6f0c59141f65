// Stored level numbers outside the game's range, in whole sessions: the start, the catalogue and
// the next level after the final door see a level within the range, and the log says once what
// was wrong.
#include <fstream>
#include <string>

#include "app/SessionFixture.h"
#include "core/CrossSession.h"
#include "engine/Find.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"

using namespace Classes;
using Impl::Gameplay::Game;
using Impl::Gameplay::GameState;
using Impl::Gameplay::Maps::Map;

namespace {

struct StoredLevelCase {
    std::string name;
    std::string stored;
    int level;        // what the game plays
    const char* map;  // and where
    int next;         // after the final door
};

class StoredLevelTest : public AppTests::SessionFixture, public ::testing::WithParamInterface<StoredLevelCase> {
protected:
    void StoreLevelText(const std::string& text) {
        std::ofstream(data / "settings.json")
            << R"({"version": 1, "values": {"CSV_LevelNumber": {"string": ")" << text << R"("}}})";
    }
    static Impl::Gameplay::Door* FinalDoor() {
        for (auto* door : Engine::FindObjectsOfType<Impl::Gameplay::Door>())
            if (door->IsFinalDoor) return door;
        return nullptr;
    }
};

TEST_P(StoredLevelTest, PlaysAndAdvancesWithinTheLevelRange) {
    const StoredLevelCase& c = GetParam();
    StoreLevelText(c.stored);
    Start({});
    RunUntil(0.2f);
    ASSERT_NE(Map::Loaded(), nullptr);
    EXPECT_EQ(Map::Loaded()->LevelNumber(), c.level);
    EXPECT_EQ(Map::LoadedId(), c.map);

    Impl::Gameplay::Door* door = FinalDoor();
    ASSERT_NE(door, nullptr);
    Impl::Gameplay::Events::OnDoorKicked(door);
    EXPECT_EQ(Game::Instance()->State(), GameState::Finished);
    EXPECT_EQ(Game::Instance()->LevelNumber(), c.next);
    const bool outside = c.stored != std::to_string(c.level);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, "CSV_LevelNumber"), outside ? 1 : 0);
}

const int Max = Core::CrossSession::MaxLevelNumber;

// Twelve main maps, then map13 to map16 by turns: the highest level lands on map16.
INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevelCase{"Ordinary", "4", 4, "map05", 5},
                      StoredLevelCase{"Negative", "-5", 0, "map01", 1},
                      StoredLevelCase{"Highest", std::to_string(Max), Max, "map16", Max},
                      StoredLevelCase{"Highest32Bit", "2147483647", Max, "map16", Max}),
    [](const auto& test) { return test.param.name; });

}  // namespace
