#pragma once
// Replays a recorded run on the player character from the first tap. The run's clock, frames,
// events and questions extend this class.
#include "engine/Component.h"

namespace Classes::Impl::Gameplay {

class PlayerPlaybackController : public Engine::Component {
    RAILSHOT_TYPE(PlayerPlaybackController, "Classes.Impl.Gameplay.PlayerPlaybackController")

public:
    /// While paused the run's clock is held.
    bool IsPaused() const { return isPaused; }
    void PausePlaying() { isPaused = true; }
    void ResumePlaying() { isPaused = false; }

private:
    bool isPaused = false;
};

}  // namespace Classes::Impl::Gameplay
