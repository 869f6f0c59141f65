#pragma once
// A fresh headless runtime per test: virtual clock at 60 frames a second, an empty scene,
// the log captured, the key-value store in memory.
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace Railshot::Testing {

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture();
    ~RuntimeFixture() override;

    Engine::Runtime& runtime() { return *runtime_; }
    Engine::Scene& scene() { return *scene_; }
    Engine::MemoryLogSink& log() { return capture.Sink(); }

    Engine::GameObject* Create(std::string name = "Object") { return scene_->CreateGameObject(std::move(name)); }
    void Step(int frames = 1) { runtime_->RunFrames(frames); }
    /// Runs frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);

    Engine::ScopedLogCapture capture;
    std::unique_ptr<Engine::Runtime> runtime_;
    Engine::Scene* scene_ = nullptr;
};

}  // namespace Railshot::Testing
