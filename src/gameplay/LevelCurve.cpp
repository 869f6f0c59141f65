/*
 * Finds the two keys around a level and interpolates between them.
 */
#include "gameplay/LevelCurve.h"

#include <algorithm>

namespace Classes::Impl::Gameplay {

float LevelCurve::Evaluate(float level) const {
    if (Keys.empty()) return 0;
    if (level <= Keys.front().x) return Keys.front().y;
    if (level >= Keys.back().x) return Keys.back().y;
    // The end tests leave level strictly inside the keys, so both neighbours exist. Keys (1, 10)
    // and (5, 30) at level 2 give 10 + 20 * 1 / 4 = 15.
    auto after = std::upper_bound(Keys.begin(), Keys.end(), level,
                                  [](float l, const Engine::Vector2& key) { return l < key.x; });
    const Engine::Vector2 a = *(after - 1);
    const Engine::Vector2 b = *after;
    if (b.x <= a.x) return b.y;
    return a.y + (b.y - a.y) * (level - a.x) / (b.x - a.x);
}

}  // namespace Classes::Impl::Gameplay
