/*
 * Computes where a widget lies by walking up its layout ancestors. FrameOf recurses to the root
 * canvas, or to an object without a layout parent, and on the way back builds a rectangle around
 * the pivot and a matrix into canvas space for each level. The public queries take that frame and
 * convert its corners, or a screen point, with it. Nothing is cached, so each query repeats the
 * walk and sees changes made just before it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

/// Where an object's rectangle lies: its own-space rectangle and own space to canvas space.
struct LayoutFrame {
    Matrix4 toCanvas{1.0f};
    Rect local;
};

bool IsRootCanvasObject(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

// Ancestors with neither a RectTransform nor a root canvas are skipped, so their rotation and
// scale do not reach the widget.
const GameObject* LayoutParent(const GameObject& object) {
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (o->GetComponent<RectTransform>() || IsRootCanvasObject(*o)) return o;
    return nullptr;
}

// Own space has its origin at the pivot: size 100 x 50 with pivot (0.5, 0) gives x -50, y 0.
Rect AroundPivot(Vector2 size, Vector2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

// A screen-space root covers the canvas with the canvas-space origin at its bottom left; a
// world-space root's own space is canvas space.
LayoutFrame RootCanvasFrame(const Canvas& canvas, const RectTransform* rect) {
    Vector2 pivot = rect ? rect->Pivot : Vector2(0, 0);
    LayoutFrame frame;
    if (canvas.IsScreenSpace()) {
        Vector2 size = canvas.CanvasSize();
        frame.local = AroundPivot(size, pivot);
        frame.toCanvas = glm::translate(Matrix4(1.0f), Vector3(pivot * size, 0));
    } else {
        frame.local = AroundPivot(rect ? rect->SizeDelta : Vector2(0, 0), pivot);
    }
    return frame;
}

LayoutFrame FrameOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    // Tested before the parent lookup, since a root canvas ends the recursion: its size comes from
    // the canvas or SizeDelta, not from anchors.
    if (IsRootCanvasObject(object)) return RootCanvasFrame(*object.GetComponent<Canvas>(), rect);
    const GameObject* parentObject = LayoutParent(object);
    LayoutFrame parent = parentObject ? FrameOf(*parentObject) : LayoutFrame{};
    if (!rect) return parent;

    // The parent's rectangle is relative to its own pivot, so its minimum is often negative. With
    // x from -100 to 100, anchors 0 and 1, SizeDelta -20, pivot 0.5 and AnchoredPosition 0, the
    // size is 180 and the pivot lies at 0.
    Vector2 parentMin(parent.local.x, parent.local.y), parentSize(parent.local.width, parent.local.height);
    Vector2 anchorMin = parentMin + rect->AnchorMin * parentSize;
    Vector2 anchorMax = parentMin + rect->AnchorMax * parentSize;
    Vector2 size = anchorMax - anchorMin + rect->SizeDelta;
    Vector2 pivotPosition = anchorMin + (anchorMax - anchorMin) * rect->Pivot + rect->AnchoredPosition;

    const Transform& transform = object.transform();
    LayoutFrame frame;
    frame.local = AroundPivot(size, rect->Pivot);
    // Applied from right to left: scale and turn about the pivot, move the pivot to its place in
    // the parent, then follow the parent's chain. Translating earlier would scale and swing the
    // pivot position too.
    frame.toCanvas = parent.toCanvas * glm::translate(Matrix4(1.0f), Vector3(pivotPosition, 0)) *
                     glm::mat4_cast(transform.localRotation()) * glm::scale(Matrix4(1.0f), transform.localScale());
    return frame;
}

void LocalCorners(const Rect& r, Vector3 (&corners)[4]) {
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

}  // namespace

void RectTransform::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("AnchorMin", AnchorMin);
    v("AnchorMax", AnchorMax);
    v("Pivot", Pivot);
    v("AnchoredPosition", AnchoredPosition);
    v("SizeDelta", SizeDelta);
}

Rect RectTransform::LocalRect() const { return FrameOf(gameObject()).local; }

Vector2 RectTransform::Size() const {
    Rect r = LocalRect();
    return {r.width, r.height};
}

Matrix4 RectTransform::LocalToCanvas() const { return FrameOf(gameObject()).toCanvas; }

Rect RectTransform::GetRect() const {
    LayoutFrame frame = FrameOf(gameObject());
    Vector3 corners[4];
    LocalCorners(frame.local, corners);
    // Starting from infinities lets the first corner set both bounds. All four corners are needed
    // because of rotation: a 100 x 50 rectangle turned by 90 degrees has bounds of 50 x 100.
    Vector2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    for (const Vector3& corner : corners) {
        Vector2 p(frame.toCanvas * Vector4(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    LayoutFrame frame = FrameOf(gameObject());
    LocalCorners(frame.local, corners);
    const Canvas* canvas = RootCanvas();
    Matrix4 toWorld = frame.toCanvas;
    if (canvas && canvas->IsScreenSpace())
        toWorld = glm::scale(Matrix4(1.0f), Vector3(canvas->Scale(), canvas->Scale(), 1)) * toWorld;
    else if (canvas)
        toWorld = canvas->transform().localToWorldMatrix() * toWorld;
    for (Vector3& corner : corners) {
        corner = Vector3(toWorld * Vector4(corner, 1));
        // Rotation can lift a corner out of the canvas plane; screen positions have no use for
        // that depth.
        if (canvas && canvas->IsScreenSpace()) corner.z = 0;
    }
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    const Canvas* canvas = RootCanvas();
    if (!canvas || !canvas->IsScreenSpace()) return false;
    // A ray into the screen through the point, intersected with the rectangle's plane.
    Matrix4 toLocal = glm::inverse(LocalToCanvas());
    // Dividing by the scale turns pixels into canvas units. The point has w 1 and so is
    // translated, while the direction below has w 0 and is only turned and scaled.
    Vector3 origin(toLocal * Vector4(screenPoint / canvas->Scale(), 0, 1));
    Vector3 direction(toLocal * Vector4(0, 0, 1, 0));
    // A scale of zero makes the matrix singular, and one infinite or NaN term spoils the whole
    // sum. A direction.z near zero means the ray runs along the plane and has no single crossing
    // point.
    if (!std::isfinite(origin.x + origin.y + origin.z + direction.z) || std::abs(direction.z) < 1e-6f) return false;
    float t = -origin.z / direction.z;
    local = Vector2(origin + direction * t);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocal(screenPoint, local) && LocalRect().Contains(local);
}

void RectTransform::MoveByCanvasDelta(Vector2 canvasDelta) {
    const GameObject* parentObject = LayoutParent(gameObject());
    Matrix4 parentToCanvas = parentObject ? FrameOf(*parentObject).toCanvas : Matrix4(1.0f);
    // With w 0 the parent's translation drops out and only its turn and scale are undone: under a
    // parent scaled by 2, a canvas offset of 10 adds 5.
    AnchoredPosition += Vector2(glm::inverse(parentToCanvas) * Vector4(canvasDelta, 0, 0));
}

Canvas* RectTransform::RootCanvas() const { return Canvas::RootCanvasOf(gameObject()); }

}  // namespace Engine
