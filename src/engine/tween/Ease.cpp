/*
 * Turns elapsed time into the progress of a tween for a chosen curve. EaseEvaluate normalises the
 * time to 0..1, sends flashes to FlashEase, pins the two ends of the other curves and leaves the
 * rest to EaseInside. The two extra parameters change meaning with the curve: overshoot for back,
 * amplitude and period for elastic, step count and weight for flash. Names ties each curve to its
 * text by position.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

constexpr float Pi = 3.14159265358979323846f;
constexpr float HalfPi = Pi * 0.5f;
constexpr float TwoPi = Pi * 2.0f;

// Indexed by the value of Ease, so the order must match the enum. The assertion below checks the
// count, not the order.
constexpr std::array<std::string_view, 35> Names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};
static_assert(Names.size() == static_cast<size_t>(Ease::InOutFlash) + 1);

// Polynomial curves of degree n: in = t^n, out mirrors it, in-out joins both halves.
float PowerIn(float t, int n) {
    float result = t;
    for (int i = 1; i < n; ++i) result *= t;
    return result;
}
float PowerOut(float t, int n) { return 1 - PowerIn(1 - t, n); }
float PowerInOut(float t, int n) {
    // Each half runs its curve over doubled time at half height, and both meet at 0.5.
    return t < 0.5f ? 0.5f * PowerIn(2 * t, n) : 0.5f + 0.5f * PowerOut(2 * t - 1, n);
}

// Four parabolas of the same steepness. Since k = w * w, the first reaches 1 at t = 1 / w; the
// added constants make each later arc start and end at 1 as well. The second is half as wide on
// each side of its middle, so it dips by 0.25, to 0.75.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float w = 2.75f;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) { t -= 1.5f / w; return k * t * t + 0.75f; }
    if (t < 2.5f / w) { t -= 2.25f / w; return k * t * t + 0.9375f; }
    t -= 2.625f / w;
    return k * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Elastic on normalised time: period and phase are fractions of the duration.
struct ElasticShape {
    float amplitude;
    float period;
    float phase;
};
ElasticShape MakeElastic(float amplitude, float period, float duration, float defaultPeriod) {
    // A given period is in the same unit as the duration: 0.6 over 2 becomes 0.3. The default is
    // already a fraction.
    float p = period == 0 ? defaultPeriod : period / duration;
    // Below 1 the arcsine has no value, so the amplitude is raised to 1 with a quarter period as
    // phase.
    if (amplitude < 1) return {1, p, p / 4};
    // The phase makes amplitude times sine equal 1 where the swing is strongest, so the curve
    // meets its end value there. An amplitude of 2 gives a phase of p / 12.
    return {amplitude, p, p / TwoPi * std::asin(1 / amplitude)};
}
float ElasticIn(float t, const ElasticShape& e) {
    float u = t - 1;
    return -e.amplitude * std::exp2(10 * u) * std::sin((u - e.phase) * TwoPi / e.period);
}
float ElasticOut(float t, const ElasticShape& e) {
    return e.amplitude * std::exp2(-10 * t) * std::sin((t - e.phase) * TwoPi / e.period) + 1;
}
float ElasticInOut(float t, const ElasticShape& e) {
    // Each half sees doubled time, so a period of 0.45 spans 0.225 of the whole duration.
    return t < 0.5f ? 0.5f * ElasticIn(2 * t, e) : 0.5f + 0.5f * ElasticOut(2 * t - 1, e);
}

// Goes below 0 while t < s / (s + 1), then climbs to 1.
float BackIn(float t, float s) { return t * t * ((s + 1) * t - s); }
float BackOut(float t, float s) {
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
float BackInOut(float t, float s) {
    // Half height would also halve the overshoot; the larger s makes up for it. With s = 1.70158
    // both forms swing about 10% past the end.
    s *= 1.525f;
    return t < 0.5f ? 0.5f * BackIn(2 * t, s) : 0.5f + 0.5f * BackOut(2 * t - 1, s);
}

float ExpoInOut(float t) {
    if (t < 0.5f) return 0.5f * std::exp2(20 * t - 10);
    return 1 - 0.5f * std::exp2(10 - 20 * t);
}

// Shapes the progress inside a single step, from 0 to 1, not over the whole tween.
float FlashCurve(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash: return u * u;
        case Ease::OutFlash: return u * (2 - u);
        case Ease::InOutFlash: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        default: return u;
    }
}

// The flashes: `steps` equal steps rising 0 → peak on even steps (counting from 0) and falling
// back on odd ones. The weight fades (> 0) or grows (< 0) the peaks from the first to the last.
float FlashEase(Ease ease, float t, float stepsValue, float weight) {
    int steps = std::max(1, static_cast<int>(std::lround(stepsValue)));
    weight = std::clamp(weight, -1.0f, 1.0f);
    // At t = 1 the product equals steps; the limit keeps it in the last step, with u = 1.
    int step = std::min(static_cast<int>(t * static_cast<float>(steps)), steps - 1);
    float u = t * static_cast<float>(steps) - static_cast<float>(step);
    int peaks = (steps + 1) / 2;
    int peak = step / 2;
    float height = 1;
    // With 4 steps there are 2 peaks: weight 1 gives heights 1 and 0.5, weight -1 gives 0.5 and 1.
    if (weight > 0) height = 1 - weight * static_cast<float>(peak) / static_cast<float>(peaks);
    if (weight < 0) height = 1 + weight * static_cast<float>(peaks - 1 - peak) / static_cast<float>(peaks);
    // With 4 steps and no weight, t = 0.3 falls in step 1 with u = 0.2, so plain Flash gives 0.8
    // on the way down.
    float from = step % 2 == 0 ? 0 : height;
    float to = step % 2 == 0 ? height : 0;
    return from + (to - from) * FlashCurve(ease, u);
}

// Relies on the flash curves standing last in the enum.
bool IsFlash(Ease ease) { return ease >= Ease::Flash; }

// Normalised time strictly inside (0, 1).
float EaseInside(Ease ease, float t, float duration, float a, float p) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * HalfPi);
        case Ease::OutSine: return std::sin(t * HalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1);
        case Ease::InQuad: return PowerIn(t, 2);
        case Ease::OutQuad: return PowerOut(t, 2);
        case Ease::InOutQuad: return PowerInOut(t, 2);
        case Ease::InCubic: return PowerIn(t, 3);
        case Ease::OutCubic: return PowerOut(t, 3);
        case Ease::InOutCubic: return PowerInOut(t, 3);
        case Ease::InQuart: return PowerIn(t, 4);
        case Ease::OutQuart: return PowerOut(t, 4);
        case Ease::InOutQuart: return PowerInOut(t, 4);
        case Ease::InQuint: return PowerIn(t, 5);
        case Ease::OutQuint: return PowerOut(t, 5);
        case Ease::InOutQuint: return PowerInOut(t, 5);
        case Ease::InExpo: return std::exp2(10 * (t - 1));
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: return ExpoInOut(t);
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                            : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
        case Ease::InElastic: return ElasticIn(t, MakeElastic(a, p, duration, 0.3f));
        case Ease::OutElastic: return ElasticOut(t, MakeElastic(a, p, duration, 0.3f));
        case Ease::InOutElastic: return ElasticInOut(t, MakeElastic(a, p, duration, 0.45f));
        case Ease::InBack: return BackIn(t, a);
        case Ease::OutBack: return BackOut(t, a);
        case Ease::InOutBack: return BackInOut(t, a);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? 0.5f * InBounce(2 * t) : 0.5f + 0.5f * OutBounce(2 * t - 1);
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashEase(ease, t, a, p);
    }
    return t;
}

}  // namespace

float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    // A duration of 0 or less counts as finished, which also keeps the elastic curves from
    // dividing by it.
    float t = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
    // Flashes leave before the ends are pinned, because an even number of steps finishes back at
    // 0, not 1.
    if (IsFlash(ease)) return FlashEase(ease, t, overshootOrAmplitude, period);
    // The formulas round near the ends; a tween must land exactly on its start and end values.
    if (t <= 0) return 0;
    // InElastic and InExpo, for example, do not start at exactly 0: InExpo would give 1/1024 at t
    // = 0.
    if (t >= 1) return 1;
    return EaseInside(ease, t, duration, overshootOrAmplitude, period);
}

// A value outside the table gives an empty view.
std::string_view EaseName(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < Names.size() ? Names[index] : std::string_view{};
}

// The match is exact, including case; an unknown name gives no value, so the caller picks the
// fallback.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace Engine
