// Many levels in one session, played by the test-lab driver: whatever a level spawns outside
// the map's own hierarchy (blood, decals, flying helmets, shell cases, ragdoll parts, the hostage
// camera) ends with it, after the next level and after a retry alike.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/HouseAdvertisingNetwork.h"
#include "services/sdk/RemoteConfig.h"
#include "services/Robo.h"
#include "ui/UIRestart.h"

using namespace Classes::Impl;
using Gameplay::Events;
using Gameplay::Game;
using Gameplay::GameState;

namespace {

/// What lives in "Main" outside the loaded map.
struct OutsideMap {
    int objects = 0;
    int bodies = 0;
    std::map<std::string, int> roots;  // root names, to say what was left behind

    bool operator==(const OutsideMap& o) const { return objects == o.objects && bodies == o.bodies; }
};

void PrintTo(const OutsideMap& c, std::ostream* out) {
    *out << c.objects << " objects, " << c.bodies << " bodies; roots:";
    for (const auto& [name, count] : c.roots) *out << " " << name << " x" << count;
}

OutsideMap CountOutsideMap(Engine::Runtime& runtime) {
    OutsideMap count;
    Engine::Scene* main = runtime.Scenes().GetSceneByName("Main");
    const Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    if (!main) return count;
    for (const auto& root : main->Roots()) {
        if (map && root.get() == &map->gameObject()) continue;
        ++count.roots[root->Name()];
        root->ForEachInHierarchy(
            [&](Engine::GameObject& object) {
                ++count.objects;
                if (object.GetComponent<Engine::Rigidbody>()) ++count.bodies;
            },
            true);
    }
    return count;
}

class LongPlayTest : public AppTests::SessionFixture {
protected:
    /// Plays until `levels` maps were loaded after the first, counting what is outside the map
    /// once the frame that replaced the map has ended (its deferred destroys done).
    std::vector<OutsideMap> PlayLevels(int levels, int frameLimit) {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        Start(commandLine);
        std::vector<OutsideMap> counts;
        bool loaded = false;
        Events::MapWasLoaded.Add(this, [&loaded] { loaded = true; });
        while (static_cast<int>(counts.size()) <= levels && session->FrameCount() < frameLimit) {
            if (beforeFrame) beforeFrame(static_cast<int>(counts.size()));
            session->Frame();
            if (!loaded) continue;
            loaded = false;
            counts.push_back(CountOutsideMap(session->Runtime()));
            loadedLevels.push_back(Game::Instance()->LevelNumber());
            memoryReturns.push_back(session->Runtime().FreedMemoryReturns());
        }
        Events::MapWasLoaded.Remove(this);
        return counts;
    }

    /// Called before every frame with the number of maps loaded so far.
    std::function<void(int)> beforeFrame;
    std::vector<int> loadedLevels;
    /// How often freed memory had gone back to the system by the end of each map's load frame.
    std::vector<int> memoryReturns;
};

/// About a minute of game a level at most.
constexpr int FramesPerLevel = 60 * 90;

TEST_F(LongPlayTest, EveryNextLevelStartsWithWhatTheFirstStartedWith) {
    constexpr int Levels = 4;
    const std::vector<OutsideMap> counts = PlayLevels(Levels, FramesPerLevel * (Levels + 1));
    ASSERT_EQ(static_cast<int>(counts.size()), Levels + 1) << "the driver did not get through the levels";
    EXPECT_EQ(loadedLevels.back(), Levels) << "every level was finished";
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[0]) << "after level " << i;
    // What the replaced level and the load freed leaves the process with every load.
    for (size_t i = 0; i < memoryReturns.size(); ++i) EXPECT_EQ(memoryReturns[i], static_cast<int>(i) + 1) << "load " << i;
}

TEST_F(LongPlayTest, ARetryStartsWithWhatTheFirstTryStartedWith) {
    // In the first try the driver shoots the first phase (helmets, blood, bodies) and holds its
    // fire from the second on: that phase's enemies kill the player, and the failed screen's
    // restart button, pressed once it shows, retries the level.
    beforeFrame = [](int loads) {
        // No rewarded video to revive with: the house network has no fill.
        if (SDK::RemoteConfig::GetString(SDK::HouseAdvertisingNetwork::FillKey, "") != "none")
            SDK::RemoteConfig::SetValue(SDK::HouseAdvertisingNetwork::FillKey, "none");
        if (!SDK::Robo::IsExist() || !Gameplay::Slowmotion::IsExist()) return;
        const bool holdFire = loads == 1 && Gameplay::Slowmotion::Instance()->SlowMoNumber() >= 2;
        SDK::Robo::Instance()->ShotDelay = holdFire ? 1e6f : 0;
        UI::UIRestart* restart = Engine::FindObjectOfType<UI::UIRestart>();
        if (loads == 1 && restart && Game::Instance()->State() == GameState::Failed) restart->InvokeMethod("OnClick");
    };
    constexpr int Loads = 3;
    const std::vector<OutsideMap> counts = PlayLevels(Loads, FramesPerLevel * (Loads + 1));
    ASSERT_EQ(static_cast<int>(counts.size()), Loads + 1);
    EXPECT_EQ(loadedLevels[1], 0) << "the first level was retried";
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[0]) << "after load " << i;
}

}  // namespace
