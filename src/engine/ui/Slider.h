#pragma once
// A value between MinValue and MaxValue, shown by stretching FillRect across its parent along
// Direction (a progress bar). Values are clamped when set; OnValueChanged runs on each change.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

namespace Engine {

class Slider final : public Component {
    RAILSHOT_TYPE(Slider, "Engine.Slider")

public:
    float MinValue = 0;
    float MaxValue = 1;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Ref<RectTransform> FillRect;

    Event<float> OnValueChanged;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    float Value() const;
    void SetValue(float newValue);
    /// The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

private:
    float Clamped(float v) const;
    void UpdateFill() const;

    float value = 0;
};

}  // namespace Engine
