#pragma once
// An authored tween preset: the easing and duration of one animated transition, so designers
// retune transitions without touching code. Whether it runs on scaled or unscaled time is the
// user's choice.
#include "engine/FieldVisitor.h"
#include "engine/tween/Ease.h"

RAILSHOT_ENUM_NAMES(Engine::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                    "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint",
                    "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic",
                    "OutElastic", "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce",
                    "InOutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash");

namespace Classes::Core {

struct TweenData {
    Engine::Ease Ease = Engine::Ease::Linear;
    float Time = 0.2f;

    TweenData() = default;
    TweenData(float time, Engine::Ease ease) : Ease(ease), Time(time) {}

    void Visit(Engine::FieldVisitor& v) {
        v("Ease", Ease);
        v("Time", Time);
    }
};

}  // namespace Classes::Core
