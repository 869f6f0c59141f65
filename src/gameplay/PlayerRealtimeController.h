#pragma once
// Drives the player from live input and records a run. Only the controller role is here so
// that the player can switch to it; reading input and recording extend this class.
#include "gameplay/PlayerController.h"

namespace Classes::Impl::Gameplay {

class PlayerRealtimeController final : public PlayerController {
    RAILSHOT_TYPE(PlayerRealtimeController, "Classes.Impl.Gameplay.PlayerRealtimeController")

public:
    PlayerControllerType Type() const override { return PlayerControllerType::Realtime; }
};

}  // namespace Classes::Impl::Gameplay
