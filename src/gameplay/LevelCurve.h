#pragma once
// A value by level number: keys (level, value) joined by straight lines, flat before the first
// key and after the last. Without keys it is 0 everywhere.
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

struct LevelCurve {
    /// x: level number, y: value; kept in rising x.
    std::vector<Engine::Vector2> Keys;

    /// A curve that is `value` everywhere.
    static LevelCurve Constant(float value) { return LevelCurve{{{0.0f, value}}}; }

    float Evaluate(float level) const;

    void Visit(Engine::FieldVisitor& v) { v("Keys", Keys); }
};

}  // namespace Classes::Impl::Gameplay
