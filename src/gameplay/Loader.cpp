/*
 * Start begins the load, Update eases the shown progress toward the reported one, and Finish hands
 * over to the main scene. Finish sets isFinished, which stops Update from running the hand-over
 * again. "Main" becomes the active scene before the fade begins, and the loader's own scene is
 * unloaded only after the fade and a short delay.
 */
#include "gameplay/Loader.h"

#include "core/GameScheduler.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UILoading.h"

namespace Classes::Impl::Gameplay {

void Loader::Visit(Engine::FieldVisitor& v) {
    v("UICanvas", UICanvas);
    v("UIProgress", UIProgress);
    v("Slider", Slider);
    v("HideTween", HideTween);
    v("ProgressSmooth", ProgressSmooth);
}

void Loader::Start() {
    loadAsyncOperation = Engine::Runtime::Current().Scenes().LoadSceneAsync("Main");
    progress = 0;
    ShowProgress(0);
}

void Loader::ShowProgress(float value) {
    // The cast truncates, so 0.996 still reads 99%; Finish writes the 100% itself.
    if (UIProgress) UIProgress->Content = std::to_string(static_cast<int>(value * 100)) + "%";
    if (Slider) Slider->SetValue(value);
}

void Loader::Update() {
    if (isFinished || !loadAsyncOperation) return;
    progress = Engine::Mathf::SmoothDamp(progress, loadAsyncOperation->Progress(), progressVelocity, ProgressSmooth,
                                         Engine::Time::deltaTime());
    ShowProgress(progress);
    // The smoothed value trails the real progress, so the bar has to catch up as well before
    // Finish sets it to full.
    if (loadAsyncOperation->IsDone() && UI::UILoading::IsHided() && progress > 0.99f) Finish();
}

void Loader::Finish() {
    if (UIProgress) UIProgress->Content = "100%";
    if (Slider) Slider->SetValue(1);
    isFinished = true;
    auto& scenes = Engine::Runtime::Current().Scenes();
    if (Engine::Scene* main = scenes.GetSceneByName("Main")) scenes.SetActiveScene(main);
    // The callbacks capture this copy of the reference instead of the loader, and test it on each
    // use because the canvas may be destroyed during the fade.
    Engine::Ref<Engine::CanvasGroup> canvas = UICanvas;
    auto unload = [canvas] {
        if (canvas) canvas->gameObject().SetActive(false);
        Core::GameScheduler::Schedule(
            0.2f, [] { Engine::Runtime::Current().Scenes().UnloadSceneAsync("Loader"); }, true);
    };
    // With nothing to fade, the unload is scheduled straight away.
    if (!canvas) {
        unload();
        return;
    }
    Engine::Runtime::Current()
        .Tweens()
        .To([canvas] { return canvas ? canvas->Alpha : 0.0f; },
            [canvas](float a) {
                if (canvas) canvas->Alpha = a;
            },
            0.0f, HideTween.Time)
        .SetEase(HideTween.Ease)
        .SetUpdate(true)
        .OnComplete(unload);
}

}  // namespace Classes::Impl::Gameplay
