// Every level of the campaign, played headless from its stored level number: a player who never
// shoots dies, and a player who shoots the hostage fails the level with HostageKilled.
#include <functional>
#include <string>
#include <vector>

#include "app/PhaseEnemyTap.h"
#include "app/SessionFixture.h"
#include "engine/render/Camera.h"
#include "gameplay/Enemy.h"
#include "gameplay/Game.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/HouseAdvertisingNetwork.h"
#include "ui/UISkinOffer.h"

using namespace Classes::Impl::Gameplay;
namespace UI = Classes::Impl::UI;

namespace {

using AppTests::FirstTapFrame;

struct LevelCase {
    int level;
    const char* map;
    bool hostage;  // an active hostage stands in one of its phases
};

// The main list once (hostages only from level 4 on, so map04's waits), then the repeatable list.
const LevelCase Levels[] = {{0, "map01", false},  {1, "map02", false},  {2, "map03", false},  {3, "map04", false},
                            {4, "map05", true},   {5, "map06", false},  {6, "map07", true},   {7, "map08", false},
                            {8, "map09", true},   {9, "map10", true},   {10, "map11", true},  {11, "map12", true},
                            {12, "map13", false}, {13, "map14", true},  {14, "map15", false}, {15, "map16", true}};

constexpr int FrameLimit = FirstTapFrame + 60 * 70;

class CampaignTest : public AppTests::SessionFixture, public ::testing::WithParamInterface<LevelCase> {
protected:
    /// Starts the level with a tap; no ad fills, so a death or a killed hostage fails at once.
    void StartLevel() {
        Classes::App::CommandLine commandLine = TapAt(FirstTapFrame);
        commandLine.level = GetParam().level;
        commandLine.remoteValues.emplace_back(Classes::Impl::SDK::HouseAdvertisingNetwork::FillKey, "none");
        Start(commandLine);
    }
    static GameState State() { return Game::IsExist() ? Game::Instance()->State() : GameState::BeforePlay; }
    static bool Failed() { return State() == GameState::Failed; }
    /// Plays until the level fails or finishes (or the frame limit), calling `each` between frames.
    void PlayUntilOver(const std::function<void()>& each) {
        while (!Failed() && State() != GameState::Finished && session->FrameCount() < FrameLimit) {
            // a skin offer before the run waits for its answer: this player says no
            if (UI::UISkinOffer::IsExist() && UI::UISkinOffer::Instance()->IsPopupShown())
                UI::UISkinOffer::Instance()->OnFreeSkinResult(false);
            each();
            session->Frame();
        }
    }
    /// A living, shown hostage in the camera's view during slow motion, or none.
    static Enemy* HostageInSight() {
        Engine::Camera* camera = Engine::Camera::main();
        if (!camera || !Slowmotion::Instance() || !Slowmotion::Instance()->IsInSlowmo()) return nullptr;
        for (Enemy* enemy : Enemy::Instances())
            if (enemy->IsHostage && !enemy->IsDead() && enemy->gameObject().activeInHierarchy() &&
                AppTests::InView(*camera, AppTests::TapPoint(*enemy)))
                return enemy;
        return nullptr;
    }
    void Tap(Engine::Vector3 screen) {
        auto& input = session->Runtime().GetInput();
        input.Queue({Engine::InputEvent::Kind::FingerDown, 1, {screen.x, screen.y}});
        session->Frame();
        input.Queue({Engine::InputEvent::Kind::FingerUp, 1, {screen.x, screen.y}});
    }
};

TEST_P(CampaignTest, AnIdlePlayerDies) {
    StartLevel();
    PlayUntilOver([] {});
    EXPECT_EQ(Maps::Map::LoadedId(), GetParam().map);
    ASSERT_TRUE(Failed()) << "still " << static_cast<int>(Game::Instance()->State()) << " after " << FrameLimit
                          << " frames";
    EXPECT_EQ(Game::Instance()->LatestFailRason(), FailReason::Death);
}

TEST_P(CampaignTest, ShootingTheHostageFailsTheLevel) {
    StartLevel();
    if (!GetParam().hostage) {
        RunUntil(1);
        for (Enemy* enemy : Enemy::Instances())
            EXPECT_FALSE(enemy->IsHostage && enemy->gameObject().activeInHierarchy()) << enemy->gameObject().Name();
        return;
    }
    bool hostageShot = false;
    PlayUntilOver([&] {
        if (Enemy* hostage = HostageInSight()) {
            Tap(Engine::Camera::main()->WorldToScreenPoint(AppTests::TapPoint(*hostage)));
            hostageShot = true;
        } else {
            AppTests::TapPhaseEnemy(*session);
        }
    });
    EXPECT_EQ(Maps::Map::LoadedId(), GetParam().map);
    EXPECT_TRUE(hostageShot) << "no hostage came into sight during slow motion";
    ASSERT_TRUE(Failed());
    EXPECT_EQ(Game::Instance()->LatestFailRason(), FailReason::HostageKilled);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, CampaignTest, ::testing::ValuesIn(Levels),
                         [](const auto& test) { return std::string(test.param.map); });

}  // namespace
