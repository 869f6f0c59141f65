#pragma once
// The player character: a map object with a fixed identifier. Movement, weapons, death and
// statistics extend this class.
#include <string>

#include "core/SingletonBehaviour.h"
#include "gameplay/maps/IMapObject.h"

namespace Classes::Impl::Gameplay {

class PlayerPlaybackController;
class Weapon;

class Player final : public Core::SingletonBehaviour<Player>, public Maps::IMapObject {
    RAILSHOT_TYPE(Player, "Classes.Impl.Gameplay.Player")

public:
    static constexpr const char* PlayerGuid = "DEA8EA97-07A2-4E9A-852C-951A95835580";

    const std::string& Guid() const override;
    void OnMapLoaded(Maps::MapLoadMode loadMode) override;

    /// The playback controller on the character, or null.
    PlayerPlaybackController* PlaybackController() const;
    Weapon* GetWeapon() const;
    void SetWeapon(Weapon* value);
    /// The killing bullet has hit the player.
    bool IsDeathBulletHit() const { return deathBulletHit; }

    void Visit(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Weapon> weapon;
    bool deathBulletHit = false;
};

}  // namespace Classes::Impl::Gameplay
