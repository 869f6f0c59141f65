/*
 * Keeps a number within its limits and shows it by moving the anchors of the fill rectangle.
 * Changes pass through SetValue, which clamps, updates the fill and then raises the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Slider::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("MinValue", MinValue);
    v("MaxValue", MaxValue);
    v("Value", value);
    v("Direction", Direction);
    v("FillRect", FillRect);
}

void Slider::Awake() {
    // A loaded value may lie outside the limits; correcting it here raises no event.
    value = Clamped(value);
    UpdateFill();
}

float Slider::Clamped(float v) const {
    // std::clamp needs its bounds in order, so a range written backwards is sorted first.
    return std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
}

float Slider::Value() const { return Clamped(value); }

void Slider::SetValue(float newValue) {
    float next = Clamped(newValue);
    bool changed = next != value;
    // Stored and shown before the event, so handlers see the new state.
    value = next;
    UpdateFill();
    if (changed) OnValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    if (MaxValue == MinValue) return 0;
    return Mathf::InverseLerp(MinValue, MaxValue, Value());
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(MinValue + (MaxValue - MinValue) * Mathf::Clamp01(fraction));
}

void Slider::UpdateFill() const {
    RectTransform* fill = FillRect.Get();
    if (!fill) return;
    float t = NormalizedValue();
    switch (Direction) {
        case SliderDirection::LeftToRight: fill->AnchorMin.x = 0, fill->AnchorMax.x = t; break;
        // At t 0.25 the anchors are 0.75 and 1. The other axis is left alone.
        case SliderDirection::RightToLeft: fill->AnchorMin.x = 1 - t, fill->AnchorMax.x = 1; break;
        case SliderDirection::BottomToTop: fill->AnchorMin.y = 0, fill->AnchorMax.y = t; break;
        case SliderDirection::TopToBottom: fill->AnchorMin.y = 1 - t, fill->AnchorMax.y = 1; break;
    }
}

}  // namespace Engine
