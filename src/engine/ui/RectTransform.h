#pragma once
// The rectangle of a widget inside its parent rectangle: that of the nearest ancestor with a
// RectTransform, or the root canvas. Anchors are fractions of the parent rectangle (equal
// anchors pin a point, different ones stretch); the size is the anchor span plus SizeDelta; the
// pivot (a fraction of the own rectangle) sits at AnchoredPosition from the anchor point
// between the anchors that the pivot selects. The object's Transform turns and scales the
// rectangle about its pivot (children included); its position is not used inside a canvas.
// Canvas space is in canvas units with the origin at the bottom left, y up. Everything is
// computed when read, so a change anywhere above shows at once.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Canvas;

class RectTransform final : public Component {
    RAILSHOT_TYPE(RectTransform, "Engine.RectTransform")

public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition{0, 0};
    Vector2 SizeDelta{100, 100};

    void Visit(FieldVisitor& v) override;

    /// The rectangle in its own space, whose origin is the pivot.
    Rect LocalRect() const;
    Vector2 Size() const;
    /// Bounds in canvas space.
    Rect GetRect() const;
    /// Own space to canvas space.
    Matrix4 LocalToCanvas() const;
    /// Bottom left, top left, top right, bottom right: screen pixels (z 0) on a screen-space
    /// canvas, world positions on a world-space canvas (and canvas space without a canvas).
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    /// A screen point in own space; false without a screen-space canvas or when the rectangle
    /// is seen edge on.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// Moves the rectangle by a canvas-space offset (converted into the parent's space).
    void MoveByCanvasDelta(Vector2 canvasDelta);

    /// The topmost canvas at or above this object, or null.
    Canvas* RootCanvas() const;
};

}  // namespace Engine
