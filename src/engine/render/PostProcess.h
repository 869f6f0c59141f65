#pragma once
// The post-processing of the camera on the same object, when it draws to the screen: the scene
// is drawn off screen at RenderScale of the screen's size, then copied to the screen through a
// colour grade (blended in by GradingAmount: saturation, contrast and a tint) and, with
// AntiAliasing, fast approximate anti-aliasing (FXAA) of its edges. With nothing to do (no
// anti-aliasing, no grading, full scale) the camera draws straight to the screen at no cost.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class PostProcess final : public Component {
    RAILSHOT_TYPE(PostProcess, "Engine.PostProcess")

public:
    bool AntiAliasing = true;
    /// Of the screen's size, each side (0.25 to 1).
    float RenderScale = 1;
    /// 0: the picture as drawn; 1: fully graded.
    float GradingAmount = 0;
    float GradingSaturation = 0.45f;
    float GradingContrast = 1.15f;
    Color GradingTint{0.85f, 0.95f, 1.15f, 1};

    void Visit(FieldVisitor& v) override;

    float ClampedRenderScale() const;
    /// Whether the pass changes the picture at all.
    bool HasWork() const;
};

}  // namespace Engine
