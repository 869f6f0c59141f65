#pragma once
// Tells the occlusion baker of level authoring which sample positions matter: those near the
// recorded route of the scene's playback controller, taken every few frames.
#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

class PlayerPlaybackController;

class PlayerPlaybackSamplingProvider {
public:
    static constexpr const char* Name = "PlayerPlaybackSamplingProvider";

    float CheckRadius = 1.5f;
    int FrameInterval = 5;

    /// Every position matters without a controller or a run; none with fewer than two frames;
    /// else those within CheckRadius of frames 0, FrameInterval, 2 × FrameInterval… (the last
    /// frame excluded).
    bool IsSampleRelevant(Engine::Vector3 position, const PlayerPlaybackController* controller) const;
    /// The same for the first playback controller of the loaded scenes.
    bool IsSampleRelevant(Engine::Vector3 position) const;
};

}  // namespace Classes::Impl::Gameplay
