/*
 * Builds float tweens on widget members. Each public function picks one member with a small
 * accessor lambda, and the shared template wraps it in a getter and a setter for the current
 * runtime's tween manager.
 */
#include "engine/ui/UiTweens.h"

#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// A float member of a widget, reached through a weak reference.
template <typename T, typename Access>
TweenHandle TweenFloat(T& widget, Access access, float end, float duration) {
    // Both lambdas hold this weak reference because the tween can outlast the widget; after that
    // the getter yields 0 and the setter writes nothing.
    Ref<T> ref(&widget);
    auto getter = [ref, access]() -> float { return ref ? access(*ref.Get()) : 0.0f; };
    auto setter = [ref, access](float value) {
        if (T* w = ref.Get()) access(*w) = value;
    };
    return Runtime::Current().Tweens().To(getter, setter, end, duration).SetTarget(&widget);
}

}  // namespace

TweenHandle TweenAlpha(CanvasGroup& group, float end, float duration) {
    return TweenFloat(group, [](CanvasGroup& g) -> float& { return g.Alpha; }, end, duration);
}

TweenHandle TweenColorAlpha(Graphic& graphic, float end, float duration) {
    return TweenFloat(graphic, [](Graphic& g) -> float& { return g.Color.a; }, end, duration);
}

TweenHandle TweenSizeDeltaY(RectTransform& rect, float end, float duration) {
    return TweenFloat(rect, [](RectTransform& r) -> float& { return r.SizeDelta.y; }, end, duration);
}

}  // namespace Engine
