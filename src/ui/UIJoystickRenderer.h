#pragma once
// Draws the virtual joystick under the dragging finger: a shape that sits where the finger went
// down, turns toward the drag and stretches from its resting outline toward the max outline as
// the drag grows (to the full stretch at one screen height), fading in while the finger drags
// and back to rest as it fades out.
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/ui/VectorShape.h"

namespace Engine {
class CanvasGroup;
}

namespace Classes::Impl::UI {

class IUIJoystickState;

class UIJoystickRenderer final : public Core::SingletonBehaviour<UIJoystickRenderer> {
    RAILSHOT_TYPE(UIJoystickRenderer, "Classes.Impl.UI.UIJoystickRenderer")

public:
    float ShowSmooth = 0.1f;
    float HideSmooth = 0.1f;
    /// The fully stretched outline; read when created, its object then removed.
    Engine::Ref<Engine::VectorShape> MaxShape;
    /// The drawn shape, whose authored outline is the resting one.
    Engine::Ref<Engine::VectorShape> MainShape;
    /// What is drawn; the state on the same object sets itself here.
    IUIJoystickState* State = nullptr;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    float Alpha() const;

private:
    void FadeTo(bool visible);
    void ShapeTo(bool visible);
    void PlaceUnderFinger();

    std::vector<Engine::PathSegment> maxOutline;
    std::vector<Engine::PathSegment> initialOutline;
    Engine::Ref<Engine::CanvasGroup> group;
    float alphaVelocity = 0;
};

}  // namespace Classes::Impl::UI
