#pragma once
// The motion of a kicked door captured while a run was recorded, and the enemy the door
// killed, replayed exactly during playback. Stored in the run's timeline.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

struct DoorBakedMotion {
    struct DoorBakedFrame {
        /// Seconds since the kick.
        float Time = 0;
        Engine::Vector3 Position{0, 0, 0};
        Engine::Quaternion Rotation = Engine::QuatIdentity();
    };

    /// Guid of the door.
    std::string DoorId;
    /// Guid of the first enemy the door killed; empty if none.
    std::string KilledEnemyId;
    /// Name of the enemy's body part the door struck; empty if none.
    std::string KilledEnemyHitRbName;
    Engine::Vector3 KilledEnemyHitPoint{0, 0, 0};
    Engine::Vector3 KilledEnemyHitNormal{0, 0, 0};
    /// Seconds from the kick to the strike.
    float EnemyKillTime = 0;
    std::vector<DoorBakedFrame> Frames;

    int FramesCount() const { return static_cast<int>(Frames.size()); }
};

}  // namespace Classes::Impl::Gameplay
