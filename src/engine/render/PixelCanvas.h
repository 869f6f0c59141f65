#pragma once
// Drawing on a PixelImage on the CPU, for pictures made without a GL context (plots, maps):
// filled convex polygons, thick lines and discs, blended by the colour's alpha. Coordinates are
// pixels with the origin at the bottom left, as the image's rows.
#include <span>

#include "engine/Math.h"
#include "engine/render/PixelImage.h"

namespace Engine {

class PixelCanvas {
public:
    PixelCanvas(int width, int height, Color background);
    /// Drawing on an existing picture (at least 1 x 1).
    explicit PixelCanvas(PixelImage picture);

    void FillConvexPolygon(std::span<const Vector2> corners, Color color);
    void FillRect(Vector2 min, Vector2 max, Color color);
    void FillCircle(Vector2 centre, float radius, Color color);
    /// A line `width` pixels wide with round ends.
    void DrawLine(Vector2 from, Vector2 to, float width, Color color);
    /// The outline of a closed polygon.
    void DrawPolygon(std::span<const Vector2> corners, float width, Color color);

    const PixelImage& Image() const { return image; }
    /// The colour of pixel (x, y).
    Color At(int x, int y) const;

private:
    void Blend(int x, int y, Color color);

    PixelImage image;
};

}  // namespace Engine
