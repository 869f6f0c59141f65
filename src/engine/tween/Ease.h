#pragma once
#include "engine/EnumNames.h"
// Easing curves: the shape of a tween's progress from 0 to 1 over its duration.
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr float DefaultOvershoot = 1.70158f;

/// The eased progress at `time` seconds of `duration` (time is clamped to [0, duration]; a zero
/// duration counts as finished). Every curve except the flashes is exactly 0 at the start and 1 at
/// the end; Back and Elastic leave [0, 1] in between.
/// overshootOrAmplitude: the overshoot of Back, the amplitude of Elastic (below 1 means 1), the
/// number of steps of the flashes (rounded, at least 1). period: the period of Elastic in seconds
/// (0 picks 0.3 of the duration, 0.45 for InOut); for the flashes a weight in [-1, 1] (0 keeps every
/// peak at 1, above 0 the peaks fade over time, below 0 they grow towards the last one).
float EaseEvaluate(Ease ease, float time, float duration, float overshootOrAmplitude = DefaultOvershoot,
                   float period = 0);

/// The enumerator's own name ("InOutQuad"); empty for a value outside the enumeration.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad",
                    "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint",
                    "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic",
                    "OutElastic", "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce",
                    "InOutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash");
