#pragma once
// Custom events posted on a level tracker at the end of a level; each returns the tracker so
// that they chain.
#include <string>

#include "services/sdk/ILevelAnalytics.h"

namespace Classes::Impl::SDK {

class AnalLevelExtensions {
public:
    AnalLevelExtensions() = delete;

    /// "Accuracy" or "Accuracy:<weapon type>" with hits / shots rounded to 2 decimals; nothing
    /// when the player has not fired.
    static ILevelTracker& PostFireAccuracy(ILevelTracker& tracker);
    /// "FailedSlowMo:<slow-motion phase number>", without a value.
    static ILevelTracker& PostFailedSlowMoNumber(ILevelTracker& tracker);
    /// "AverageFPS" with the last level's frame rate.
    static ILevelTracker& PostMapFPS(ILevelTracker& tracker);

    /// Rounds to 2 decimals, halves to the even neighbour.
    static double RoundAccuracy(float ratio);
    /// The held weapon's type name, or empty when the player holds none.
    static std::string HeldWeaponName();
};

}  // namespace Classes::Impl::SDK
