#pragma once
// A scroll view: Content moves inside Viewport (its own rectangle when unset) when a finger
// drags it, on the enabled axes only. Clamped movement keeps the content covering the viewport
// on every axis where it is larger; an axis where it is not larger does not move. After a drag
// the content glides on with its last velocity (when Inertia is on), slowing by
// DecelerationRate per second, on unscaled time. Touches on the content are hit only inside the
// viewport, and a drag starts on any graphic at or below the scroll view (not on empty space).
// The normalised position is per axis 0 at the left / bottom end, 1 at the right / top.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Clamped };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::ScrollMovement, "Unrestricted", "Clamped");

namespace Engine {

class ScrollRect final : public Component {
    RAILSHOT_TYPE(ScrollRect, "Engine.ScrollRect")

public:
    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    ScrollMovement MovementType = ScrollMovement::Clamped;
    bool Inertia = true;
    float DecelerationRate = 0.135f;

    void Visit(FieldVisitor& v) override;
    void LateUpdate() override;
    void OnDisable() override;

    /// Viewport, or this object's own rectangle.
    RectTransform* ViewRect() const;
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    /// Canvas units per second.
    Vector2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {0, 0}; }
    bool IsDragging() const { return dragging; }

    // Driven by the event system: a drag of screen pixels.
    void BeginDrag();
    void Drag(Vector2 screenDelta);
    void EndDrag();

private:
    struct Extents {
        Rect view, content;
        bool valid = false;
    };
    Extents Measure() const;
    /// Moves the content by a canvas-space offset on the enabled, movable axes; returns the move.
    Vector2 MoveContent(Vector2 canvasDelta);
    bool CanMove(int axis, const Extents& e) const;

    Vector2 velocity{0, 0};
    Vector2 dragMoved{0, 0};  // canvas units moved by drags since the last LateUpdate
    bool dragging = false;
};

}  // namespace Engine
