/*
 * Fades the object's CanvasGroup along a cosine.
 */
#include "engine/ui/Blinking.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

void Blinking::Update() {
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    if (!group) return;
    if (!Blink || Period <= 0) {
        phase = 0;
        group->Alpha = 1;
        return;
    }
    phase = std::fmod(phase + Time::unscaledDeltaTime() / Period, 1.0f);
    // Phase 0 gives wave 1, so blinking starts fully visible; phase 0.5 gives wave 0, so Alpha
    // equals MinAlpha.
    const float wave = 0.5f + 0.5f * std::cos(phase * 6.2831853f);
    group->Alpha = MinAlpha + (1 - MinAlpha) * wave;
}

}  // namespace Engine
