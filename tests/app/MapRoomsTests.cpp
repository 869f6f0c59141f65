// The built maps put their rooms and doors on the game's layers: the character's ground probe
// finds the room it stands in.
#include <gtest/gtest.h>

#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "gameplay/Player.h"
#include "presentation/Room.h"

using Classes::Impl::Gameplay::Player;

namespace {

class MapRoomsTest : public AppTests::SessionFixture {};

TEST_F(MapRoomsTest, TheCharacterKnowsTheRoomOfMap01ItStandsIn) {
    Start();
    RunUntil(1);
    ASSERT_TRUE(Player::IsExist());
    Player* player = Player::Instance();
    ASSERT_NE(player->CurrentRoom(), nullptr);
    EXPECT_EQ(player->CurrentRoom()->gameObject().Name(), "Room1");
    // Before the first tap nothing moves the character: carried into the second room.
    player->transform().SetPosition({0, 0, 18});
    Engine::Physics::SyncTransforms();
    session->Frame();
    ASSERT_NE(player->CurrentRoom(), nullptr);
    EXPECT_EQ(player->CurrentRoom()->gameObject().Name(), "Room2");
}

}  // namespace
