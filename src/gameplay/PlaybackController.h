#pragma once
// Drives the character along a recorded run once the player taps. The run itself, its clock
// and events extend this class.
#include "engine/Component.h"

namespace Classes::Impl::Gameplay {

class PlaybackController : public Engine::Component {
    RAILSHOT_TYPE(PlaybackController, "Classes.Impl.Gameplay.PlaybackController")

public:
    /// While paused the run clock stands still.
    bool IsPaused = false;
};

}  // namespace Classes::Impl::Gameplay
