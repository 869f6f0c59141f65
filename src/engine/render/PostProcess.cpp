#include "engine/render/PostProcess.h"

#include <algorithm>

namespace Engine {

void PostProcess::Visit(FieldVisitor& v) {
    v("AntiAliasing", AntiAliasing);
    v("RenderScale", RenderScale);
    v("GradingAmount", GradingAmount);
    v("GradingSaturation", GradingSaturation);
    v("GradingContrast", GradingContrast);
    v("GradingTint", GradingTint);
}

float PostProcess::ClampedRenderScale() const { return std::clamp(RenderScale, 0.25f, 1.0f); }

bool PostProcess::HasWork() const { return AntiAliasing || GradingAmount > 0 || ClampedRenderScale() < 1; }

}  // namespace Engine
