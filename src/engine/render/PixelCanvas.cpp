/*
 * Rasterizes shapes into an RGBA8 image by testing pixel centres, without smoothing edges. Each
 * shape limits its loops to the part of its bounding box inside the image and passes covered
 * pixels to Blend. Rectangles go through FillConvexPolygon; discs and polygon outlines go through
 * DrawLine, which colours what lies within half the width of a segment.
 */
#include "engine/render/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Rounds to nearest, so 0.5 becomes 128; values outside 0 to 1 are clamped first.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Positive when p lies left of a-b with y up: for (0,0), (1,0) and (0,1) it is 1. Zero on the line
// itself.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

/// Squared distance from `p` to the segment a-b.
float SegmentDistanceSquared(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 ab = b - a;
    const float length = ab.x * ab.x + ab.y * ab.y;
    // A segment of zero length counts as its start point, which is how FillCircle gets a disc out
    // of DrawLine.
    const float t = length > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f) : 0.0f;
    const Vector2 closest = a + ab * t;
    const Vector2 d = p - closest;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height, Color background) {
    image.width = std::max(width, 1);
    image.height = std::max(height, 1);
    image.pixels.resize(size_t(image.width) * image.height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = ToByte(background.r);
        image.pixels[i + 1] = ToByte(background.g);
        image.pixels[i + 2] = ToByte(background.b);
        image.pixels[i + 3] = ToByte(background.a);
    }
}

PixelCanvas::PixelCanvas(PixelImage picture) : image(std::move(picture)) {
    // Blend and At index by width and height, so a picture whose buffer does not match them is
    // replaced by one clear pixel.
    if (image.width > 0 && image.height > 0 && image.pixels.size() == size_t(image.width) * image.height * 4) return;
    image = PixelCanvas(1, 1, Color::Clear()).image;
}

Color PixelCanvas::At(int x, int y) const {
    const uint8_t* p = image.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void PixelCanvas::Blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    p[0] = ToByte(c.r * a + p[0] / 255.0f * (1 - a));
    p[1] = ToByte(c.g * a + p[1] / 255.0f * (1 - a));
    p[2] = ToByte(c.b * a + p[2] / 255.0f * (1 - a));
    // Coverage adds up: alpha 0.5 over 0.5 gives about 0.75, and an opaque pixel stays opaque.
    p[3] = ToByte(a + p[3] / 255.0f * (1 - a));
}

void PixelCanvas::FillConvexPolygon(std::span<const Vector2> corners, Color color) {
    if (corners.size() < 3) return;
    Vector2 lo = corners[0], hi = corners[0];
    for (Vector2 c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // Either winding: a pixel centre is inside when it is on one side of every edge.
    const int x0 = std::max(0, int(std::floor(lo.x))), x1 = std::min(image.width - 1, int(std::ceil(hi.x)));
    const int y0 = std::max(0, int(std::floor(lo.y))), y1 = std::min(image.height - 1, int(std::ceil(hi.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Centres sit at half coordinates: a rectangle from (0,0) to (2,1) takes the centres
            // at x 0.5 and 1.5, so two pixels. A centre right on an edge counts as inside.
            const Vector2 p(x + 0.5f, y + 0.5f);
            bool positive = true, negative = true;
            for (size_t i = 0; i < corners.size(); ++i) {
                const float side = Cross(corners[i], corners[(i + 1) % corners.size()], p);
                positive &= side >= 0;
                negative &= side <= 0;
            }
            if (positive || negative) Blend(x, y, color);
        }
}

void PixelCanvas::FillRect(Vector2 min, Vector2 max, Color color) {
    const Vector2 corners[] = {min, {max.x, min.y}, max, {min.x, max.y}};
    FillConvexPolygon(corners, color);
}

void PixelCanvas::FillCircle(Vector2 centre, float radius, Color color) { DrawLine(centre, centre, radius * 2, color); }

void PixelCanvas::DrawLine(Vector2 from, Vector2 to, float width, Color color) {
    // Thinner lines are drawn one pixel wide, since a narrower one could slip between pixel
    // centres.
    const float r = std::max(width * 0.5f, 0.5f);
    const int x0 = std::max(0, int(std::floor(std::min(from.x, to.x) - r)));
    const int x1 = std::min(image.width - 1, int(std::ceil(std::max(from.x, to.x) + r)));
    const int y0 = std::max(0, int(std::floor(std::min(from.y, to.y) - r)));
    const int y1 = std::min(image.height - 1, int(std::ceil(std::max(from.y, to.y) + r)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (SegmentDistanceSquared(from, to, {x + 0.5f, y + 0.5f}) <= r * r) Blend(x, y, color);
}

void PixelCanvas::DrawPolygon(std::span<const Vector2> corners, float width, Color color) {
    // The modulo joins the last corner to the first.
    for (size_t i = 0; i < corners.size(); ++i) DrawLine(corners[i], corners[(i + 1) % corners.size()], width, color);
}

}  // namespace Engine
