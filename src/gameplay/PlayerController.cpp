/*
 * Holds the player a controller drives, set through SetupController and read through GetPlayer.
 */
#include "gameplay/PlayerController.h"

#include "gameplay/Player.h"

namespace Classes::Impl::Gameplay {

void PlayerController::SetupController(Player* p) { player = p; }

Player* PlayerController::GetPlayer() const { return player.Get(); }

}  // namespace Classes::Impl::Gameplay
