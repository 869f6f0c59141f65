#pragma once
// The first scene's loader: loads "Main" in the background with a progress bar, and fades out
// once the main scene's loading screen has hidden.
#include <memory>

#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"

namespace Engine {
class AsyncOperation;
class CanvasGroup;
class Slider;
class Text;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Loader final : public Core::SingletonBehaviour<Loader> {
    RAILSHOT_TYPE(Loader, "Classes.Impl.Gameplay.Loader")

public:
    Engine::Ref<Engine::CanvasGroup> UICanvas;
    Engine::Ref<Engine::Text> UIProgress;
    Engine::Ref<Engine::Slider> Slider;
    Core::TweenData HideTween;
    float ProgressSmooth = 0.3f;

    bool IsFinished() const { return isFinished; }
    float Progress() const { return progress; }

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    void ShowProgress(float value);
    void Finish();

    std::shared_ptr<Engine::AsyncOperation> loadAsyncOperation;
    float progress = 0;
    float progressVelocity = 0;
    bool isFinished = false;
};

}  // namespace Classes::Impl::Gameplay
