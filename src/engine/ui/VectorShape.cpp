/*
 * Evaluates and blends quadratic curve segments and flattens a chain of them into a polygon.
 */
#include "engine/ui/VectorShape.h"

#include <algorithm>

namespace Engine {

Vector2 PathSegment::At(float t) const {
    // The three weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    const float u = 1 - t;
    return Start * (u * u) + Control * (2 * u * t) + End * (t * t);
}

PathSegment PathSegment::Lerp(const PathSegment& a, const PathSegment& b, float t) {
    auto mix = [t](Vector2 x, Vector2 y) { return x + (y - x) * t; };
    return {mix(a.Start, b.Start), mix(a.Control, b.Control), mix(a.End, b.End)};
}

void VectorShape::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v("Outline", Outline);
    v("SegmentSteps", SegmentSteps);
}

std::vector<Vector2> VectorShape::OutlinePoints() const {
    const int steps = std::max(1, SegmentSteps);
    std::vector<Vector2> points;
    // Counting from 1 skips each start point, which the previous segment's end already supplied.
    for (const PathSegment& segment : Outline)
        for (int i = 1; i <= steps; ++i) points.push_back(segment.At(float(i) / float(steps)));
    return points;
}

}  // namespace Engine
