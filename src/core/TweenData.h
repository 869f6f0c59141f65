#pragma once
// An authored tween preset: the easing and duration of one animated transition, so designers
// retune transitions without touching code. Whether it runs on scaled or unscaled time is the
// user's choice.
#include "engine/FieldVisitor.h"
#include "engine/tween/Ease.h"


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
