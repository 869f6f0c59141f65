/*
 * Shows each content object for a set time so that it has been active once before play.
 * PreloadIfNeeded warms the shaders, starts the unsequenced items together and the first sequenced
 * one, and Update then ends items as their time runs out. Each finished sequenced item starts the
 * next, and after the last item the camera goes off and the callback runs.
 */
#include "gameplay/ContentPreloader.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <chrono>

namespace Classes::Impl::Gameplay {

void ContentPreloader::PreloadIfNeeded(std::function<void()> onDone) {
    if (wasPreloaded) {
        if (onDone) onDone();
        return;
    }
    // Set before the work begins, so warming and preloading start at most once for this component.
    wasPreloaded = true;
    WarmUpShaders();
    if (!PreloadCamera || Content.empty()) {
        if (onDone) onDone();
        return;
    }
    done = std::move(onDone);
    PreloadCamera->SetActive(true);
    // Runs parallel to Content by index, so the list must not change size while preloading.
    endTimes.assign(Content.size(), 0.0f);
    for (auto& item : Content)
        if (!item.IsSequenced) StartItem(item);
    sequencedIndex = 0;
    activeSequenced = -1;
    NextSequenced();
    running = true;
}

void ContentPreloader::WarmUpShaders() {
    if (!ShadersToWarmup || ShadersToWarmup->IsWarmedUp()) return;
    // Blocks this frame, behind the loading screen, instead of the first frames that show them.
    const auto start = std::chrono::steady_clock::now();
    ShadersToWarmup->WarmUp();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Engine::Log::Info("Shaders warmup time = {}s", seconds);
}

void ContentPreloader::StartItem(PreloadableContent& item) {
    if (item.IsPreloadCompleted) return;
    item.IsPreloadStarted = true;
    if (item.ContentObject) item.ContentObject->SetActive(true);
    // The index comes from the item's address, so the argument must be an element of Content and
    // not a copy. Started at time 12 with a duration of 3, it ends at 15.
    endTimes[static_cast<size_t>(&item - Content.data())] = Engine::Time::time() + item.ActiveDuration;
}

bool ContentPreloader::NextSequenced() {
    while (sequencedIndex < Content.size()) {
        size_t i = sequencedIndex++;
        if (Content[i].IsSequenced && !Content[i].IsPreloadCompleted) {
            activeSequenced = static_cast<int>(i);
            StartItem(Content[i]);
            return true;
        }
    }
    activeSequenced = -1;
    return false;
}

void ContentPreloader::Update() {
    if (!running) return;
    float now = Engine::Time::time();
    for (size_t i = 0; i < Content.size(); ++i) {
        PreloadableContent& item = Content[i];
        if (!item.IsPreloadStarted || item.IsPreloadCompleted || now < endTimes[i]) continue;
        if (item.ContentObject) item.ContentObject->SetActive(false);
        item.IsPreloadCompleted = true;
        // The next item's time counts from now, so sequenced items never overlap.
        if (static_cast<int>(i) == activeSequenced) NextSequenced();
    }
    bool allDone = true;
    // Sequenced items still waiting are not completed, so they hold this back until their turn is
    // over.
    for (auto& item : Content) allDone = allDone && item.IsPreloadCompleted;
    if (!allDone) return;
    running = false;
    if (PreloadCamera) PreloadCamera->SetActive(false);
    if (auto callback = std::move(done)) callback();
}

}  // namespace Classes::Impl::Gameplay
