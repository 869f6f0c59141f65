#pragma once
// The post-processing of the camera on the same object, when it draws to the screen: the scene
// is drawn off screen at RenderScale of the screen's size, then copied to the screen through a
// colour grade (blended in by GradingAmount: saturation, contrast and a tint) and, with
// AntiAliasing, smoothed edges: multisampled (AntiAliasingSamples of 2 or 4 per pixel, resolved
// straight to the screen when nothing else is to be done) or, with 0 samples, fast approximate
// anti-aliasing (FXAA) in the pass. With nothing to do (no anti-aliasing, no grading, full
// scale) the camera draws straight to the screen at no cost. The session's quality
// (RenderQuality) multiplies RenderScale and may forbid anti-aliasing.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/RenderQuality.h"

namespace Engine {

class PostProcess final : public Component {
    RAILSHOT_TYPE(PostProcess, "Engine.PostProcess")

public:
    bool AntiAliasing = true;
    /// Samples per pixel for multisampled anti-aliasing; 0 (or 1): FXAA instead (the default:
    /// a software rasterizer pays far more for samples than for the pass).
    int AntiAliasingSamples = 0;
    /// Of the screen's size, each side (0.25 to 1).
    float RenderScale = 1;
    /// 0: the picture as drawn; 1: fully graded.
    float GradingAmount = 0;
    float GradingSaturation = 0.45f;
    float GradingContrast = 1.15f;
    Color GradingTint{0.85f, 0.95f, 1.15f, 1};
    /// The post-effect mask: the grade leaves out what masking materials cover.
    bool MaskEnabled = false;

    void Visit(FieldVisitor& v) override;

    /// What the camera's drawing takes under the session's quality.
    struct Plan {
        float scale = 1;  // of the screen's size, each side (0.25 to 1)
        int samples = 0;  // multisampled when 2 or 4
        bool fxaa = false;
        bool pass = false;  // a full-screen pass after drawing (and resolving samples)
        bool offScreen = false;  // drawn anywhere but straight to the screen
    };
    Plan PlanFor(const RenderQuality& quality) const;
};

}  // namespace Engine
