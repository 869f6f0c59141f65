// A trigger volume placed across the route of map01: the character of the player template
// gliding through it during playback starts the action of the volume's enemy, once.
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/PlayerTrigger.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/maps/Map.h"

using namespace Classes;
using Impl::Gameplay::Enemy;
using Impl::Gameplay::Player;
using Impl::Gameplay::PlayerTrigger;

namespace {

using AppTests::FirstTapFrame;

class PlayerTriggerScenarioTest : public AppTests::SessionFixture {
protected:
    void Start() {
        SessionFixture::Start(TapAt(FirstTapFrame));
        while (session->FrameCount() < FirstTapFrame - 1) session->Frame();
    }
    /// The index of the first frame at least three metres along the route.
    static int RouteFrame(const Impl::Gameplay::RecordAsset& run) {
        const auto& frames = run.Timeline.Frames;
        int index = 0;
        while (index + 1 < static_cast<int>(frames.size()) &&
               Engine::Vec::Distance(frames[index].Position, frames.front().Position) < 3)
            ++index;
        return index;
    }
};

TEST_F(PlayerTriggerScenarioTest, TheCharacterGlidingThroughAVolumeOnTheRouteStartsItsEnemy) {
    Start();
    Player* player = Player::Instance();
    const auto& run = *player->PlaybackController()->RecordAsset;
    const int at = RouteFrame(run);
    const auto& frame = run.Timeline.Frames[at];
    ASSERT_GE(Engine::Vec::Distance(frame.Position, run.Timeline.Frames.front().Position), 3.0f);
    player->CanDeath = false;  // nobody shoots the slow-motion enemies here

    // A thin volume across the route, and an enemy that only a volume starts.
    Engine::GameObject& map = Impl::Gameplay::Maps::Map::Loaded()->gameObject();
    Engine::GameObject* enemyObject = session->Runtime().Scenes().CreateGameObject("Waiting");
    enemyObject->SetParent(&map, false);
    enemyObject->transform().SetPosition({0, -50, 0});
    auto* enemy = enemyObject->AddComponent<Enemy>();
    enemy->ActionTrigger = Enemy::EnemyActionTrigger::TriggeredCollider;
    Engine::GameObject* volume = session->Runtime().Scenes().CreateGameObject("RouteTrigger");
    volume->SetParent(&map, false);
    volume->transform().SetPositionAndRotation(frame.Position + Engine::Vector3(0, 1, 0), frame.Rotation);
    auto* box = volume->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4, 3, 0.4f});
    auto* trigger = volume->AddComponent<PlayerTrigger>();
    trigger->TriggerType = PlayerTrigger::PlayerTriggerType::InvokeEnemyAction;
    trigger->Enemies.emplace_back(enemy);
    trigger->OnMapLoaded(Impl::Gameplay::Maps::MapLoadMode::Instantiated);

    session->Frame();  // the tap
    ASSERT_TRUE(player->PlaybackController()->IsPlaying());
    // Well before the volume (the capsule reaches under half a metre ahead of the character).
    while (player->CurrentFrame()->Index < at - 30) {
        session->Frame();
        ASSERT_FALSE(enemy->IsActionStarted()) << "set off at frame " << player->CurrentFrame()->Index;
        ASSERT_LT(session->FrameCount(), 20000);
    }
    while (player->CurrentFrame()->Index < at + 30) {
        session->Frame();
        ASSERT_LT(session->FrameCount(), 20000);
    }
    EXPECT_TRUE(enemy->IsActionStarted());
    EXPECT_TRUE(trigger->IsInvoked());
    EXPECT_FALSE(trigger->IsPlayerInside());
}

}  // namespace
