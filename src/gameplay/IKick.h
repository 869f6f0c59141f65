#pragma once
// A kicker: the player's leg or an enemy's kick. Doors and kick receivers read where the body
// and the foot are, how far the kick reaches and which baked door motion it replays.
#include "engine/Math.h"

namespace Engine {
class Transform;
}

namespace Classes::Impl::Gameplay {

struct DoorBakedMotion;

class IKick {
public:
    /// Where the kicker's body is; pushes are directed away from it.
    virtual Engine::Vector3 KickBodyPosition() const = 0;
    /// The kicking foot (may be null: then the body position stands in for it).
    virtual Engine::Transform* KickFeet() const = 0;
    virtual float KickRadius() const = 0;
    /// The baked motion the kicked door replays, or null.
    virtual const DoorBakedMotion* KickDoorBakedMotion() const = 0;

protected:
    ~IKick() = default;
};

}  // namespace Classes::Impl::Gameplay
