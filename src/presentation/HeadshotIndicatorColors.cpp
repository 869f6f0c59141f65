/*
 * Steps a counter along a colour gradient, one step per colour handed out. Both the start and the
 * end of slow motion set the counter back to 0.
 */
#include "presentation/HeadshotIndicatorColors.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Events.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;

Engine::Color HeadshotIndicatorColors::Evaluate(float t) const {
    if (Colors.empty()) return Engine::Color::White();
    if (Colors.size() == 1) return Colors.front();
    const float at = std::clamp(t, 0.0f, 1.0f) * float(Colors.size() - 1);
    // Capped at the last pair, so t = 1 does not read past the end: with 3 keys it gives at = 2, i
    // = 1, f = 1, which is the last key.
    const size_t i = std::min(size_t(at), Colors.size() - 2);
    const float f = at - float(i);
    const Engine::Color &a = Colors[i], &b = Colors[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

Engine::Color HeadshotIndicatorColors::NextColor() {
    // With MaxColors 5 the calls read t = 0, 0.2, 0.4 and so on up to 1, then stay there. Zero or
    // less gives the end colour at once.
    const Engine::Color colour = Evaluate(MaxColors > 0 ? float(currentColor) / float(MaxColors) : 1.0f);
    currentColor = std::clamp(currentColor + 1, 0, std::max(MaxColors, 0));
    return colour;
}

void HeadshotIndicatorColors::Visit(Engine::FieldVisitor& v) {
    v("Colors", Colors);
    v("MaxColors", MaxColors);
}

void HeadshotIndicatorColors::Awake() {
    Events::SlowMotionIn.Add(this, &HeadshotIndicatorColors::Restart);
    Events::SlowMotionOut.Add(this, &HeadshotIndicatorColors::Restart);
}

void HeadshotIndicatorColors::OnDestroy() {
    Events::SlowMotionIn.Remove(this, &HeadshotIndicatorColors::Restart);
    Events::SlowMotionOut.Remove(this, &HeadshotIndicatorColors::Restart);
}

}  // namespace Classes::Impl::Presentation
