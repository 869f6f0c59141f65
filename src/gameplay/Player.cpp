#include "gameplay/Player.h"

#include "engine/GameObject.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Weapon.h"

namespace Classes::Impl::Gameplay {

void Player::Visit(Engine::FieldVisitor& v) { v("Weapon", weapon); }

const std::string& Player::Guid() const {
    static const std::string guid = PlayerGuid;
    return guid;
}

void Player::OnMapLoaded(Maps::MapLoadMode) { deathBulletHit = false; }

Weapon* Player::GetWeapon() const { return weapon.Get(); }

void Player::SetWeapon(Weapon* value) { weapon = value; }

PlayerPlaybackController* Player::PlaybackController() const {
    return gameObject().GetComponentInChildren<PlayerPlaybackController>(true);
}

}  // namespace Classes::Impl::Gameplay
