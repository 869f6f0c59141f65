/*
 * Builds one headless runtime with a "Test" scene per test and turns spans of seconds into whole
 * frames to run.
 */
#include "support/RuntimeFixture.h"

#include <cmath>

namespace Railshot::Testing {

RuntimeFixture::RuntimeFixture() {
    Engine::RuntimeOptions options;
    options.headless = true;
    runtime_ = std::make_unique<Engine::Runtime>(options);
    scene_ = runtime_->Scenes().CreateScene("Test");
}

RuntimeFixture::~RuntimeFixture() { runtime_.reset(); }

void RuntimeFixture::StepSeconds(float seconds) {
    // Part frames round up: 0.11 s at 60 frames a second is 6.6 frames, so 7 run. The small
    // subtraction stops float noise just above a whole number from adding a frame.
    int frames = static_cast<int>(std::ceil(seconds / runtime_->Options().frameTime - 1e-4f));
    Step(frames);
}

}  // namespace Railshot::Testing
