#pragma once
// The base of every drawn widget (images, raw images, text): a colour and whether touches hit
// it. A hit goes to the nearest button or scroll view at or above the widget, so a label on a
// button counts as the button.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
    RAILSHOT_TYPE(Graphic, "Engine.Graphic")

public:
    Engine::Color Color = Engine::Color::White();
    bool RaycastTarget = true;

    ~Graphic() override = 0;
    void Visit(FieldVisitor& v) override;

    RectTransform* GetRectTransform() const;
    /// Color's alpha times the alpha of the groups above.
    float EffectiveAlpha() const;
    void SetAlpha(float alpha) { Color.a = alpha; }
};

}  // namespace Engine
