/*
 * Moves the content rectangle in canvas space, by drags and by the glide that follows them. Drag
 * turns pixels into canvas units and adds up what MoveContent really moved; LateUpdate turns that
 * sum into a velocity while the drag lasts and spends the velocity afterwards. BeginDrag must come
 * first, as Drag does nothing without it. Measurements are taken afresh for each move, so layout
 * changes in between are respected.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Extent(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

}  // namespace

void ScrollRect::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("Content", Content);
    v("Viewport", Viewport);
    v("Horizontal", Horizontal);
    v("Vertical", Vertical);
    v("MovementType", MovementType);
    v("Inertia", Inertia);
    v("DecelerationRate", DecelerationRate);
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = Viewport.Get()) return view;
    return GetComponent<RectTransform>();
}

// Both rectangles are bounds in canvas space, so they can be compared directly; valid stays false
// when either is missing.
ScrollRect::Extents ScrollRect::Measure() const {
    RectTransform* view = ViewRect();
    RectTransform* content = Content.Get();
    if (!view || !content) return {};
    return {view->GetRect(), content->GetRect(), true};
}

bool ScrollRect::CanMove(int axis, const Extents& e) const {
    if (!(axis == 0 ? Horizontal : Vertical)) return false;
    return MovementType == ScrollMovement::Unrestricted || Extent(e.content, axis) > Extent(e.view, axis);
}

Vector2 ScrollRect::NormalizedPosition() const {
    Extents e = Measure();
    Vector2 result(0, 0);
    if (!e.valid) return result;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Extent(e.content, axis) - Extent(e.view, axis);
        // With the view at 0 and 100 long, and the content at -50 and 300 long, 200 are hidden and
        // the result is 50 / 200 = 0.25. An axis with nothing hidden reports 0.
        if (hidden > 0) result[axis] = (Min(e.view, axis) - Min(e.content, axis)) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Extents e = Measure();
    if (!e.valid) return;
    Vector2 delta(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = Extent(e.content, axis) - Extent(e.view, axis);
        if (hidden <= 0) continue;
        // The inverse of NormalizedPosition: 0.25 of 200 hidden units puts the content's minimum
        // 50 below the view's. The fraction is not clamped here, and the axis switches are not
        // consulted.
        float wantedMin = Min(e.view, axis) - position[axis] * hidden;
        delta[axis] = wantedMin - Min(e.content, axis);
    }
    if (delta != Vector2(0, 0)) Content->MoveByCanvasDelta(delta);
}

Vector2 ScrollRect::MoveContent(Vector2 canvasDelta) {
    Extents e = Measure();
    if (!e.valid) return {0, 0};
    Vector2 moved(0, 0);
    for (int axis = 0; axis < 2; ++axis) {
        if (!CanMove(axis, e)) continue;
        float d = canvasDelta[axis];
        if (MovementType == ScrollMovement::Clamped) {
            // The content's minimum stays within [view max - content size, view min].
            float lo = Min(e.view, axis) + Extent(e.view, axis) - Extent(e.content, axis);
            float hi = Min(e.view, axis);
            // For a view from 0 to 100 and content 300 long at -50, the minimum may lie from -200
            // to 0. A move of 80 is therefore cut to 50, and the caller gets the cut value.
            d = Mathf::Clamp(Min(e.content, axis) + d, lo, hi) - Min(e.content, axis);
        }
        moved[axis] = d;
    }
    if (moved != Vector2(0, 0)) Content->MoveByCanvasDelta(moved);
    return moved;
}

void ScrollRect::BeginDrag() {
    dragging = true;
    velocity = {0, 0};
    // Drops moves left over from a drag that ended before LateUpdate consumed them.
    dragMoved = {0, 0};
}

void ScrollRect::Drag(Vector2 screenDelta) {
    if (!dragging) return;
    const Canvas* canvas = Canvas::RootCanvasOf(gameObject());
    float scale = canvas ? canvas->Scale() : 1;
    // Counting the real move, not the finger's, keeps a pull against an end from building up
    // speed.
    dragMoved += MoveContent(screenDelta / scale);
}

void ScrollRect::EndDrag() { dragging = false; }

void ScrollRect::OnDisable() {
    dragging = false;
    StopMovement();
}

void ScrollRect::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    // The drag speed below divides by dt.
    if (dt <= 0) return;
    if (dragging) {
        // Smoothed, so one uneven frame does not decide the glide.
        velocity += (dragMoved / dt - velocity) * Mathf::Clamp01(dt * 10);
        dragMoved = {0, 0};
        return;
    }
    if (!Inertia || velocity == Vector2(0, 0)) return;
    Vector2 wanted = velocity * dt;
    Vector2 moved = MoveContent(wanted);
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(moved[axis] - wanted[axis]) > 1e-4f) velocity[axis] = 0;  // stopped by an end
    // The power makes the slowing independent of frame rate: at a rate of 0.135, a speed of 100
    // falls to 13.5 after one second, however many frames that took.
    velocity *= std::pow(Mathf::Clamp01(DecelerationRate), dt);
    // Decay alone would not reach zero, so the glide ends below one canvas unit per second.
    if (glm::length(velocity) < 1) velocity = {0, 0};
}

}  // namespace Engine
