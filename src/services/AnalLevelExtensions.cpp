/*
 * Builds the custom events that Anal posts on a level's tracker when the level ends, reading the
 * player, the slow-motion controller and MapFPSCounter at the moment of the call. They must
 * therefore be posted while those still hold the ended level's figures.
 */
#include "services/AnalLevelExtensions.h"

#include <cmath>

#include "engine/EnumNames.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"
#include "services/MapFPSCounter.h"

namespace Classes::Impl::SDK {

// For example, 2 hits in 3 shots become 66.67, then 67, then 0.67; 0.125 becomes 12.5, then 12,
// then 0.12, while 0.375 becomes 37.5, then 38, then 0.38.
double AnalLevelExtensions::RoundAccuracy(float ratio) {
    // nearbyint rounds in the current mode, halves to even by default; scaling in double keeps
    // a float's exact halves (0.125f * 100 = 12.5) exact.
    return std::nearbyint(static_cast<double>(ratio) * 100.0) / 100.0;
}

std::string AnalLevelExtensions::HeldWeaponName() {
    if (!Gameplay::Player::IsExist()) return {};
    Gameplay::Weapon* weapon = Gameplay::Player::Instance()->GetWeapon();
    return weapon ? std::string(Engine::EnumName(weapon->Type)) : std::string();
}

ILevelTracker& AnalLevelExtensions::PostFireAccuracy(ILevelTracker& tracker) {
    if (!Gameplay::Player::IsExist()) return tracker;
    const Gameplay::Player& player = *Gameplay::Player::Instance();
    // Besides skipping a meaningless event, this keeps the division below from being 0 / 0.
    if (player.FireCount() == 0) return tracker;
    std::string name = "Accuracy";
    if (std::string weapon = HeldWeaponName(); !weapon.empty()) name += ":" + weapon;
    const float ratio = static_cast<float>(player.FireHitsCount()) / static_cast<float>(player.FireCount());
    return tracker.CustomEvent(name, RoundAccuracy(ratio));
}

// The number is part of the event name, so each phase counts as an event of its own; without a
// slow-motion controller it is "FailedSlowMo:0".
ILevelTracker& AnalLevelExtensions::PostFailedSlowMoNumber(ILevelTracker& tracker) {
    const int number = Gameplay::Slowmotion::IsExist() ? Gameplay::Slowmotion::Instance()->SlowMoNumber() : 0;
    return tracker.CustomEvent("FailedSlowMo:" + std::to_string(number));
}

ILevelTracker& AnalLevelExtensions::PostMapFPS(ILevelTracker& tracker) {
    return tracker.CustomEvent("AverageFPS", MapFPSCounter::LoadedMapAverageFPS);
}

}  // namespace Classes::Impl::SDK
