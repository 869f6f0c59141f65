#pragma once
// A filled shape drawn from its outline: a closed chain of quadratic curve segments (start,
// control, end), in the widget's own space (origin at the pivot). The fill fans out from the
// origin, so the shape must be star-shaped about it (every circle, drop or blob drawn around
// its pivot is).
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct PathSegment {
    Vector2 Start{0, 0};
    Vector2 Control{0, 0};
    Vector2 End{0, 0};

    void Visit(FieldVisitor& v) {
        v("Start", Start);
        v("Control", Control);
        v("End", End);
    }
    /// The point at t in [0, 1] along the curve.
    Vector2 At(float t) const;
    /// Every point of `a` blended toward `b` by t.
    static PathSegment Lerp(const PathSegment& a, const PathSegment& b, float t);
};

class VectorShape final : public Graphic {
    RAILSHOT_TYPE(VectorShape, "Engine.VectorShape")

public:
    std::vector<PathSegment> Outline;
    /// Straight pieces each segment is drawn with.
    int SegmentSteps = 8;

    void Visit(FieldVisitor& v) override;

    /// The outline as a polygon in own space, each segment's end point once.
    std::vector<Vector2> OutlinePoints() const;
};

}  // namespace Engine
