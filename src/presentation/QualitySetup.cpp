#include "presentation/QualitySetup.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/RenderQuality.h"

namespace Classes::Impl::Presentation {

int QualitySetup::nativeWidth = 0;
int QualitySetup::nativeHeight = 0;
bool QualitySetup::resolutionSet = false;
QualitySetup::Resolution QualitySetup::current;

QualitySetup::Resolution QualitySetup::ScaledResolution(int width, int height, float factor) {
    return {int(float(width) * factor), int(float(height) * factor)};
}

void QualitySetup::SetNativeResolution() { SetResolution(ScaledResolution(nativeWidth, nativeHeight, 1)); }

void QualitySetup::SetGameResolution() { SetResolution(ScaledResolution(nativeWidth, nativeHeight, CustomResMlp)); }

void QualitySetup::Set1080x1350Resolution() { SetResolution({1080, 1350}); }

void QualitySetup::SetResolution(Resolution resolution) {
    current = resolution;
    // The window keeps its size: the cameras draw fewer pixels and the picture is scaled up.
    // One factor for both sides, by height (a resolution of another shape keeps the screen's).
    float scale = nativeHeight > 0 ? float(resolution.height) / float(nativeHeight) : 1.0f;
    Engine::Runtime::Current().Service<Engine::RenderQuality>().RenderScale = std::clamp(scale, 0.25f, 1.0f);
    Engine::Log::Info("QualitySetup: rendering at {}x{}", resolution.width, resolution.height);
}

void QualitySetup::ApplyFeatures() const {
    auto& quality = Engine::Runtime::Current().Service<Engine::RenderQuality>();
    quality.Shadows = HighQuality;
    quality.ShadowMapSize = Engine::ShadowResolution::Medium;
    quality.AntiAliasing = HighQuality;
}

void QualitySetup::Visit(Engine::FieldVisitor& v) {
    v("CustomResMlp", CustomResMlp);
    v("HighQuality", HighQuality);
}

void QualitySetup::DeclareTuning(Core::CVarDeclarations<QualitySetup>& d) {
    d.Variable("CustomResMlp", &QualitySetup::CustomResMlp).Variable("HighQuality", &QualitySetup::HighQuality);
}

void QualitySetup::Awake() {
    if (!resolutionSet) {
        Engine::Vector2 screen = Engine::Runtime::Current().GetInput().ScreenSize();
        nativeWidth = int(screen.x);
        nativeHeight = int(screen.y);
        if (HighQuality) SetNativeResolution();
        else SetGameResolution();
        resolutionSet = true;
    }
    ApplyFeatures();
}

void QualitySetup::ResetForNewProcess() {
    nativeWidth = nativeHeight = 0;
    resolutionSet = false;
    current = {};
}

}  // namespace Classes::Impl::Presentation
