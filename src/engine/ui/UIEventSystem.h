#pragma once
// Touches for widgets. Each frame, after input, it hit-tests the fingers that went down against
// the raycast-target graphics of screen-space canvases, drives button presses and clicks and
// scroll-view drags, and answers whether a screen point is over a widget (also installed as
// Input::IsOverGui, so fingers record StartedOverGui). The topmost graphic wins: the higher
// root-canvas SortOrder, then the one later in hierarchy order (drawn last). Groups that do not
// block raycasts let touches through; groups that are not interactable swallow them. A finger
// that moves DragThreshold pixels on a scroll view becomes a drag and cancels its button press.
// While input is switched off no widget reacts and no point counts as over a widget.
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace Engine {

class Button;
class Finger;
class Graphic;
class ScrollRect;

class UIEventSystem final : public RuntimeService, public FrameSystem {
public:
    /// Screen pixels a finger moves before it drags a scroll view.
    static constexpr float DragThreshold = 10;

    explicit UIEventSystem(Runtime& runtime);
    ~UIEventSystem() override;
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    /// The current runtime's event system, created on first use.
    static UIEventSystem& Get();

    void RunPhase(FramePhase phase, Runtime& runtime) override;

    bool IsPointerOverWidget(Vector2 screenPosition) const;
    /// The topmost graphic hit at the point, or null (also while input is off).
    Graphic* Raycast(Vector2 screenPosition) const;

    /// Switching off cancels every press and drag at once.
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return inputEnabled; }

private:
    struct Press {
        int finger = 0;
        Ref<Button> button;
        Ref<ScrollRect> scroll;
        Vector2 start{0, 0};
        bool dragging = false;
    };

    void FingerDown(const Finger& finger);
    void FingerMoved(int finger, Vector2 position, Vector2 delta);
    void FingerUp(int finger, Vector2 position);
    Press* FindPress(int finger);
    /// Removes the press and returns it, so handlers may change the list freely.
    Press TakePress(int finger);
    void CancelAll();

    Runtime& runtime;
    std::vector<Press> presses;
    bool inputEnabled = true;
};

}  // namespace Engine
