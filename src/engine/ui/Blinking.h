#pragma once
// Makes the widgets of its object blink: while Blink is set, the alpha of the object's
// CanvasGroup swings between MinAlpha and 1 once every Period real seconds; otherwise it is 1.
#include "engine/Component.h"

namespace Engine {

class Blinking final : public Component {
    RAILSHOT_TYPE(Blinking, "Engine.Blinking")

public:
    bool Blink = true;
    float Period = 1;
    float MinAlpha = 0.2f;

    void Visit(FieldVisitor& v) override {
        v("Blink", Blink);
        v("Period", Period);
        v("MinAlpha", MinAlpha);
    }
    void Update() override;

private:
    float phase = 0;
};

}  // namespace Engine
