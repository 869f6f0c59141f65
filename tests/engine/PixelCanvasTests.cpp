// Drawing on the CPU: polygons of either winding, blending, lines with their width.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/PixelCanvas.h"

namespace {

using Engine::Color;
using Engine::PixelCanvas;
using Engine::Vector2;

// Alpha is not compared. The 0.01 tolerance lets a channel be off by up to two steps of 1/255
// (about 0.008), as a blend may round.
void ExpectColor(const PixelCanvas& canvas, int x, int y, Color expected) {
    const Color c = canvas.At(x, y);
    EXPECT_NEAR(c.r, expected.r, 0.01f) << "at " << x << ", " << y;
    EXPECT_NEAR(c.g, expected.g, 0.01f) << "at " << x << ", " << y;
    EXPECT_NEAR(c.b, expected.b, 0.01f) << "at " << x << ", " << y;
}

TEST(PixelCanvasTest, APolygonFillsItsInsideWhicheverWayItWinds) {
    // A diamond round (20, 20): its corners' neighbourhood outside, its centre inside.
    std::vector<Vector2> diamond{{20, 5}, {35, 20}, {20, 35}, {5, 20}};
    // The second pass reverses the same vector in place, so both passes fill an identical shape
    // and differ only in the order of its corners.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
        PixelCanvas canvas(40, 40, Color::Black());
        if (reversed) std::reverse(diamond.begin(), diamond.end());
        canvas.FillConvexPolygon(diamond, Color::White());
        ExpectColor(canvas, 20, 20, Color::White());
        // Inside means |x - 20| + |y - 20| is below 15: here 8 + 0. The point (7, 7) gives 13 + 13
        // = 26 and is outside, though within the bounding box, so filling that box would fail.
        ExpectColor(canvas, 28, 20, Color::White());
        ExpectColor(canvas, 7, 7, Color::Black());
        ExpectColor(canvas, 32, 32, Color::Black());
        ExpectColor(canvas, 0, 0, Color::Black());
    }
}

TEST(PixelCanvasTest, ColoursBlendByTheirAlphaAndShapesOutsideThePictureAreClipped) {
    PixelCanvas canvas(10, 10, Color(0, 0, 1));
    canvas.FillRect({-5, -5}, {5, 5}, Color(1, 0, 0, 0.5f));
    // Half red over blue: 0.5 * (1, 0, 0) + 0.5 * (0, 0, 1).
    ExpectColor(canvas, 2, 2, Color(0.5f, 0, 0.5f));
    ExpectColor(canvas, 7, 7, Color(0, 0, 1));
    canvas.FillCircle({100, 100}, 5, Color::White());  // nowhere near: nothing changes
    ExpectColor(canvas, 9, 9, Color(0, 0, 1));
}

TEST(PixelCanvasTest, ALineCoversItsWidthAndNoMore) {
    PixelCanvas canvas(40, 20, Color::Black());
    canvas.DrawLine({5, 10}, {35, 10}, 4, Color::White());
    // A width of 4 reaches 2 to either side of y = 10, so 11 is covered while 13 and 6 are not.
    ExpectColor(canvas, 20, 10, Color::White());
    ExpectColor(canvas, 20, 11, Color::White());
    ExpectColor(canvas, 20, 13, Color::Black());
    ExpectColor(canvas, 20, 6, Color::Black());
    ExpectColor(canvas, 38, 10, Color::Black());  // beyond the round end
}

}  // namespace
