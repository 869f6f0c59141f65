#pragma once
// Warms up effect objects once, behind the first loading screen, so that their first real use
// does not stall a frame.
#include <functional>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/render/ShaderVariantCollection.h"

namespace Classes::Impl::Gameplay {

struct PreloadableContent {
    Engine::Ref<Engine::GameObject> ContentObject;
    bool IsSequenced = false;   // warm up one after another rather than all at once
    float ActiveDuration = 0;   // seconds (scaled clock) it stays active
    bool IsPreloadStarted = false;
    bool IsPreloadCompleted = false;

    void Visit(Engine::FieldVisitor& v) {
        v("ContentObject", ContentObject);
        v("IsSequenced", IsSequenced);
        v("ActiveDuration", ActiveDuration);
    }
};

class ContentPreloader final : public Core::SingletonBehaviour<ContentPreloader> {
    RAILSHOT_TYPE(ContentPreloader, "Classes.Impl.Gameplay.ContentPreloader")

public:
    std::vector<PreloadableContent> Content;
    Engine::Ref<Engine::GameObject> PreloadCamera;
    std::shared_ptr<Engine::ShaderVariantCollection> ShadersToWarmup;

    /// Runs over the next frames; `onDone` runs when the warm-up is over (at once when it ran
    /// before in this run, or when there is nothing to warm up).
    void PreloadIfNeeded(std::function<void()> onDone);
    bool WasPreloaded() const { return wasPreloaded; }

    void Visit(Engine::FieldVisitor& v) override {
        v("Content", Content);
        v("PreloadCamera", PreloadCamera);
        v("ShadersToWarmup", ShadersToWarmup);
    }
    void Update() override;

private:
    void WarmUpShaders();
    void StartItem(PreloadableContent& item);
    bool NextSequenced();

    bool wasPreloaded = false;
    bool running = false;
    size_t sequencedIndex = 0;
    int activeSequenced = -1;
    std::vector<float> endTimes;
    std::function<void()> done;
};

}  // namespace Classes::Impl::Gameplay
