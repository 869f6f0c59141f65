#include "presentation/QualitySetup.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/RenderQuality.h"

namespace Classes::Impl::Presentation {

QualitySetup::Resolution QualitySetup::ScaledResolution(int width, int height, float factor) {
    return {int(float(width) * factor), int(float(height) * factor)};
}

void QualitySetup::SetNativeResolution() {
    const Resolution native = State().native;
    SetResolution(ScaledResolution(native.width, native.height, 1));
}

void QualitySetup::SetGameResolution() {
    const Resolution native = State().native;
    SetResolution(ScaledResolution(native.width, native.height, CustomResMlp));
}

void QualitySetup::Set1080x1350Resolution() { SetResolution({1080, 1350}); }

void QualitySetup::SetResolution(Resolution resolution) {
    State().current = resolution;
    // The window keeps its size: the cameras draw fewer pixels and the picture is scaled up.
    // One factor for both sides, by height (a resolution of another shape keeps the screen's).
    const int nativeHeight = State().native.height;
    float scale = nativeHeight > 0 ? float(resolution.height) / float(nativeHeight) : 1.0f;
    Engine::Runtime::Current().Service<Engine::RenderQuality>().RenderScale = std::clamp(scale, 0.25f, 1.0f);
    Engine::Log::Info("QualitySetup: rendering at {}x{}", resolution.width, resolution.height);
}

void QualitySetup::ApplyFeatures() const {
    auto& quality = Engine::Runtime::Current().Service<Engine::RenderQuality>();
    quality.Shadows = HighQuality;
    quality.ShadowMapSize = Engine::ShadowResolution::Medium;
    // Every other frame: a moving shadow trails by one frame, which nobody sees at play speed.
    quality.ShadowRefreshFrames = 2;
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
    if (Resolutions& state = State(); !state.nativeFound) {
        Engine::Vector2 screen = Engine::Runtime::Current().GetInput().ScreenSize();
        state.native = {int(screen.x), int(screen.y)};
        state.nativeFound = true;
        if (HighQuality) SetNativeResolution();
        else SetGameResolution();
    }
    ApplyFeatures();
}

void QualitySetup::ResetForNewProcess() {
    resolutions.Set({});
}

}  // namespace Classes::Impl::Presentation
