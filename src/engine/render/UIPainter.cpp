/*
 * Walks a canvas's object tree and writes its widgets as polygons to a UIDrawList. Each shape is
 * first built in fractions of the widget's rectangle, then mapped through its world corners, so
 * the same code serves screen and world canvases. An object's own graphics come before its
 * children, which therefore paint over it. The clip rectangle is passed down the recursion and
 * narrowed at scroll viewports.
 */
#include "engine/render/UIPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/Find.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextTypewriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VectorShape.h"

namespace Engine {
namespace {

constexpr Color Magenta{1, 0, 1, 1};

/// Maps fractions of a widget's rectangle to its output corners (bottom left, top left, top
/// right, bottom right).
struct Frame {
    Vector3 c[4];
    // Spans the rectangle from the bottom left corner along two edges, so rotated and skewed
    // widgets work too; (1, 1) lands on the top right corner.
    Vector3 At(Vector2 f) const { return c[0] + (c[3] - c[0]) * f.x + (c[1] - c[0]) * f.y; }
};

std::vector<Vector2> RectPolygon(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

/// Points of the part of the unit square swept from `startDegrees` through `sweepDegrees`
/// (negative: clockwise) around its centre, as a fan starting at the centre.
std::vector<Vector2> RadialPolygon(float startDegrees, float sweepDegrees) {
    // The sweep must not be 0, since it is a divisor below; FillPolygon returns earlier for an
    // empty fill.
    std::vector<float> angles;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) angles.push_back(startDegrees + sweepDegrees * float(i) / steps);
    // The square's corners must be points of their own, or the straight edge between two steps
    // would cut them off. Whole turns are added because the sweep can leave 0..360: from -90
    // through -180 it passes -135 and -225, which are 225 and 135 less one turn.
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        for (int k = -2; k <= 2; ++k) {
            float a = corner + 360.0f * float(k);
            float t = (a - startDegrees) / sweepDegrees;
            if (t > 0 && t < 1) angles.push_back(a);
        }
    // The corners were appended out of order; the fan needs its points in the direction of the
    // sweep.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return sweepDegrees > 0 ? a < b : a > b; });
    std::vector<Vector2> points{{0.5f, 0.5f}};
    for (float a : angles) {
        Vector2 d(std::cos(a * Mathf::Deg2Rad), std::sin(a * Mathf::Deg2Rad));
        // Stretches the ray until its larger component reaches 0.5, the edge of the square. At 45
        // degrees the factor is about 0.707 and the point is (1, 1).
        float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        points.push_back(Vector2(0.5f) + d * t);
    }
    return points;
}

// The result also serves as texture coordinates, so a partial fill uncovers the picture instead of
// squeezing it. A horizontal fill of 0.25 from origin 1 covers x from 0.75 to 1.
std::vector<Vector2> FillPolygon(const Image& image) {
    float fill = image.DrawnFill();
    if (fill >= 1) return RectPolygon(0, 0, 1, 1);
    if (fill <= 0) return {};
    switch (image.FillMethod) {
        case ImageFillMethod::Horizontal:
            return image.FillOrigin == 1 ? RectPolygon(1 - fill, 0, 1, 1) : RectPolygon(0, 0, fill, 1);
        case ImageFillMethod::Vertical:
            return image.FillOrigin == 1 ? RectPolygon(0, 1 - fill, 1, 1) : RectPolygon(0, 0, 1, fill);
        case ImageFillMethod::Radial360: {
            static const float starts[] = {-90, 0, 90, 180};  // bottom, right, top, left
            float start = starts[std::clamp(image.FillOrigin, 0, 3)];
            // Angles grow counter-clockwise, so a clockwise fill sweeps through negative ones.
            return RadialPolygon(start, image.FillClockwise ? -360 * fill : 360 * fill);
        }
    }
    return {};
}

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace

std::vector<Canvas*> UIPainter::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->IsEnabled() && c->IsRootCanvas()) out.push_back(c);
    return out;
}

std::vector<Canvas*> UIPainter::ScreenCanvases(const std::vector<Canvas*>& canvases) {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases)
        if (c->IsScreenSpace()) out.push_back(c);
    // Canvases of equal order keep the order they came in, so they do not swap places between
    // calls with the same list.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortOrder < b->SortOrder; });
    return out;
}

std::vector<Canvas*> UIPainter::WorldCanvases(const std::vector<Canvas*>& canvases, int layerMask) {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases) {
        // The range check comes before the shift, which is undefined for a negative count or one
        // of 32 and more.
        int layer = c->gameObject().Layer();
        if (!c->IsScreenSpace() && layer >= 0 && layer < 32 && ((layerMask >> layer) & 1)) out.push_back(c);
    }
    return out;
}

void UIPainter::Paint(Canvas& canvas, UIDrawList& out) {
    PaintObject(canvas.gameObject(), canvas.IsScreenSpace(), std::nullopt, out);
}

void UIPainter::PaintObject(GameObject& object, bool screenSpace, std::optional<Rect> clip, UIDrawList& out) {
    // An inactive object hides its whole subtree, whereas a disabled or transparent graphic
    // further down is skipped alone and its children are still painted.
    if (!object.activeInHierarchy()) return;
    RectTransform* rect = object.GetComponent<RectTransform>();
    Frame frame;
    // Without a RectTransform the corners stay unset; the loop then skips every graphic, but
    // children are still visited.
    if (rect) rect->GetWorldCorners(frame.c);
    for (auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled() || !rect) continue;
        float alpha = graphic->EffectiveAlpha();
        if (alpha <= 0) continue;
        Color color = WithAlpha(graphic->Color, alpha);
        auto emit = [&](const std::vector<Vector2>& fractions, const std::vector<Vector2>& uvs, Color c, uint32_t texture) {
            std::vector<Vector3> points;
            for (Vector2 f : fractions) points.push_back(frame.At(f));
            out.Polygon(points, uvs, c, texture, clip);
        };
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            uint32_t texture = image->Sprite.empty() ? textures.white : textures.image(image->Sprite);
            // Texture 0 marks a failed load: the shape is kept but filled with magenta over the
            // white texture.
            Color c = texture ? color : WithAlpha(Magenta, alpha);
            auto polygon = FillPolygon(*image);
            emit(polygon, polygon, c, texture ? texture : textures.white);
        } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
            uint32_t texture = raw->Texture.empty() ? textures.white : textures.image(raw->Texture);
            Color c = texture ? color : WithAlpha(Magenta, alpha);
            auto polygon = RectPolygon(0, 0, 1, 1);
            std::vector<Vector2> uvs;
            // Maps the corner fractions into the UV rectangle: x = 0.5 with width 0.5 shows the
            // right half of the texture.
            for (Vector2 f : polygon)
                uvs.push_back({raw->UvRect.x + f.x * raw->UvRect.z, raw->UvRect.y + f.y * raw->UvRect.w});
            emit(polygon, uvs, c, texture ? texture : textures.white);
        } else if (auto* shape = dynamic_cast<VectorShape*>(graphic)) {
            const Rect local = rect->LocalRect();
            if (local.width <= 0 || local.height <= 0) continue;
            auto fraction = [&](Vector2 p) { return Vector2((p.x - local.x) / local.width, (p.y - local.y) / local.height); };
            // The fan starts at the widget's local origin, so the outline has to be visible from
            // there without folding over itself.
            std::vector<Vector2> fan{fraction({0, 0})};
            for (Vector2 p : shape->OutlinePoints()) fan.push_back(fraction(p));
            // Repeats the first outline point to close the last triangle. An empty outline leaves
            // one point, which Polygon drops.
            if (fan.size() > 1) fan.push_back(fan[1]);
            emit(fan, std::vector<Vector2>(fan.size(), Vector2(0.5f)), color, textures.white);
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            Vector2 size = rect->Size();
            if (size.x <= 0 || size.y <= 0) continue;
            std::string shown = text->DisplayedText();
            auto runs = RichText::Parse(shown, float(text->FontSize), color);
            // Cutting after parsing counts shown characters, so a tag cannot be cut in half.
            if (auto* typing = object.GetComponent<TextTypewriter>(); typing && typing->IsActiveAndEnabled())
                runs = RichText::Truncate(runs, typing->VisibleCharacters());
            Font* font = Font::Default();
            if (!font) {  // no font at all: a magenta box shows where the text should be
                emit(RectPolygon(0, 0, 1, 1), RectPolygon(0, 0, 1, 1), WithAlpha(Magenta, alpha * 0.5f), textures.white);
                continue;
            }
            uint32_t atlas = textures.font(*font);
            for (const GlyphQuad& q : font->Layout(runs, {0, 0, size.x, size.y}, int(text->Alignment))) {
                // Glyph boxes are laid out in the widget's own units; dividing by its size gives
                // the fractions that emit expects.
                auto polygon = RectPolygon(q.box.x / size.x, q.box.y / size.y, (q.box.x + q.box.width) / size.x,
                                           (q.box.y + q.box.height) / size.y);
                std::vector<Vector2> uvs = {{q.uv0.x, q.uv0.y}, {q.uv0.x, q.uv1.y}, {q.uv1.x, q.uv1.y}, {q.uv1.x, q.uv0.y}};
                emit(polygon, uvs, q.color, atlas);
            }
        }
    }
    // A scroll view's viewport clips what lies below it (on screen).
    std::optional<Rect> childClip = clip;
    if (screenSpace && rect) {
        ScrollRect* scroll = nullptr;
        // Finds the nearest scroll view, starting at the object itself. An outer one is not
        // considered once an inner one is found.
        for (GameObject* o = &object; o && !scroll; o = o->Parent()) scroll = o->GetComponent<ScrollRect>();
        if (scroll && scroll->ViewRect() == rect) {
            // Opposite corners are sorted by coordinate, as a flipped widget can have them
            // swapped.
            Vector2 lo(std::min(frame.c[0].x, frame.c[2].x), std::min(frame.c[0].y, frame.c[2].y));
            Vector2 hi(std::max(frame.c[0].x, frame.c[2].x), std::max(frame.c[0].y, frame.c[2].y));
            if (clip) {
                lo = glm::max(lo, Vector2(clip->x, clip->y));
                hi = glm::min(hi, Vector2(clip->x + clip->width, clip->y + clip->height));
            }
            // Nested viewports intersect: 100..300 with 250..400 leaves x = 250 and width 50.
            // Where they do not meet, the width or height becomes 0, which is still a clip and not
            // the absence of one. The viewport's own graphics were painted with the outer clip.
            childClip = Rect{lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) PaintObject(*object.Child(i), screenSpace, childClip, out);
}

}  // namespace Engine
