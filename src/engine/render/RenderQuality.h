#pragma once
// The session's rendering budget, set by the game's quality switches and read by the renderer
// every frame: the directional light's shadows, and a factor on the size the screen cameras
// draw at (their pictures are scaled up to the screen).
#include "engine/Runtime.h"

namespace Engine {

enum class ShadowResolution { Low = 512, Medium = 1024, High = 2048 };

class RenderQuality final : public RuntimeService {
public:
    RenderQuality() = default;
    explicit RenderQuality(Runtime&) {}

    bool Shadows = true;
    ShadowResolution ShadowMapSize = ShadowResolution::Medium;
    /// How far from the eye shadows are drawn (units).
    float ShadowDistance = 22;
    /// Frames one shadow map lights before it is drawn again (1: every frame). Moving casters'
    /// shadows trail by up to this many frames less one; a cut or a quick turn redraws at once.
    int ShadowRefreshFrames = 1;
    /// Of the screen's size, each side (0.25 to 1).
    float RenderScale = 1;
    /// Whether post-processed cameras may smooth their edges at all.
    bool AntiAliasing = true;
};

}  // namespace Engine
