/*
 * Finds the root canvas of a widget tree and derives the tree's scale from that root's settings
 * and the screen size. A nested canvas therefore reports the same scale as its root.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

void Canvas::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("RenderMode", RenderMode);
    v("ScaleMode", ScaleMode);
    v("ReferenceResolution", ReferenceResolution);
    v("ScreenMatchMode", ScreenMatchMode);
    v("MatchWidthOrHeight", MatchWidthOrHeight);
    v("ScaleFactor", ScaleFactor);
    v("SortOrder", SortOrder);
}

void Canvas::Awake() {
    if (Runtime::HasCurrent()) Runtime::Current().Service<UIEventSystem>();
}

bool Canvas::IsRootCanvas() const { return &RootCanvas() == this; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    // Walks to the very top without stopping at the first canvas, so the last one found wins.
    // Starting from this canvas means there is always a result.
    for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Vector2 Canvas::ScreenSize() {
    return Runtime::HasCurrent() ? Runtime::Current().GetInput().ScreenSize() : Vector2(1280, 720);
}

float Canvas::Scale() const {
    const Canvas& root = RootCanvas();
    if (!root.IsScreenSpace()) return 1;
    float scale = 1;
    if (root.ScaleMode == CanvasScaleMode::ConstantPixelSize) {
        scale = root.ScaleFactor;
    } else {
        Vector2 screen = ScreenSize();
        Vector2 reference = root.ReferenceResolution;
        // A zero size on either side leaves the scale at 1 and avoids dividing by zero or taking
        // the logarithm of zero.
        if (screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0) {
            float widthRatio = screen.x / reference.x, heightRatio = screen.y / reference.y;
            switch (root.ScreenMatchMode) {
                case CanvasScreenMatchMode::Shrink: scale = std::min(widthRatio, heightRatio); break;
                case CanvasScreenMatchMode::Expand: scale = std::max(widthRatio, heightRatio); break;
                case CanvasScreenMatchMode::MatchWidthOrHeight: {
                    float match = Mathf::Clamp01(root.MatchWidthOrHeight);
                    float logWidth = std::log2(widthRatio);
                    float logHeight = std::log2(heightRatio);
                    // A 1920 x 1440 screen with a 1280 x 720 reference has ratios 1.5 and 2: match
                    // 0 gives 1.5, match 1 gives 2, and 0.5 gives their geometric mean, about
                    // 1.73.
                    scale = std::exp2(logWidth + (logHeight - logWidth) * match);
                    break;
                }
            }
        }
    }
    // A zero, negative or non-finite ScaleFactor also ends as 1, so CanvasSize can divide by the
    // result.
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

Vector2 Canvas::CanvasSize() const { return ScreenSize() / Scale(); }

}  // namespace Engine
