#include "gameplay/Player.h"

#include "engine/GameObject.h"
#include "gameplay/PlaybackController.h"

namespace Classes::Impl::Gameplay {

const std::string& Player::Guid() const {
    static const std::string guid = PlayerGuid;
    return guid;
}

void Player::OnMapLoaded(Maps::MapLoadMode) { deathBulletHit = false; }

PlaybackController* Player::GetPlaybackController() const {
    return gameObject().GetComponentInChildren<PlaybackController>(true);
}

}  // namespace Classes::Impl::Gameplay
