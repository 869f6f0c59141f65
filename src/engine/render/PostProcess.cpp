/*
 * Merges the component's settings with the session's quality into a plan for drawing the camera's
 * picture.
 */
#include "engine/render/PostProcess.h"

#include <algorithm>

namespace Engine {

void PostProcess::Visit(FieldVisitor& v) {
    v("AntiAliasing", AntiAliasing);
    v("AntiAliasingSamples", AntiAliasingSamples);
    v("RenderScale", RenderScale);
    v("GradingAmount", GradingAmount);
    v("GradingSaturation", GradingSaturation);
    v("GradingContrast", GradingContrast);
    v("GradingTint", GradingTint);
}

PostProcess::Plan PostProcess::PlanFor(const RenderQuality& quality) const {
    Plan plan;
    // Scales of 0.5 and 0.4 multiply to 0.2, which is raised to 0.25.
    plan.scale = std::clamp(RenderScale * quality.RenderScale, 0.25f, 1.0f);
    const bool antiAliased = AntiAliasing && quality.AntiAliasing;
    // Rounds to a supported count: 3 becomes 2 and 8 becomes 4; 0 or 1 leaves samples at 0, which
    // selects FXAA below.
    if (antiAliased && AntiAliasingSamples > 1) plan.samples = AntiAliasingSamples >= 4 ? 4 : 2;
    plan.fxaa = antiAliased && plan.samples == 0;
    plan.pass = GradingAmount > 0 || plan.scale < 1 || plan.fxaa;
    plan.offScreen = plan.pass || plan.samples > 0;
    return plan;
}

}  // namespace Engine
