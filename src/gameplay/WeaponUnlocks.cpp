/*
 * Works out from the level number which weapons are available and how near the next one is. Nearly
 * every answer rests on MinLevel: the weapon's low or high unlock level, chosen by remote config,
 * less a fixed skip if it was unlocked in advance. Early unlocks live in the key-value store
 * behind a per-runtime cache. Startup clears that cache and subscribes to level changes, after
 * which arriving at a weapon's MinLevel passes it to the shop. Without a World there are no
 * weapons, and without a Game the level is 0.
 */
#include "gameplay/WeaponUnlocks.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::Gameplay {
namespace {
// What the current runtime's store said of each weapon's early unlock.
constinit const Engine::PerRuntime<std::map<WeaponType, bool>> inAdvance{};
std::map<WeaponType, bool>& InAdvanceCache() { return inAdvance.Get(); }

// The enum's text name is part of the stored key, so renaming an entry loses the early unlocks
// saved under the old name.
std::string InAdvanceKey(WeaponType type) {
    return std::string(WeaponUnlocks::UnlockInAdvanceKeyPrefix) + std::string(Engine::EnumName(type));
}

/// The templates in list order, without empty entries.
std::vector<const Weapon*> Templates() {
    std::vector<const Weapon*> out;
    if (!World::IsExist()) return out;
    for (const auto& w : World::Instance()->WeaponTemplates)
        if (w) out.push_back(w.Get());
    return out;
}

const Weapon* TemplateOf(WeaponType type) {
    for (const Weapon* w : Templates())
        if (w->Type == type) return w;
    return nullptr;
}

int LevelNumber() { return Game::IsExist() ? Game::Instance()->LevelNumber() : 0; }

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char can hold, hence the
    // unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

void WeaponUnlocks::Startup() {
    ResetCache();
    Weapon::ForgetWrittenStoredWeaponType();
    // Removing first keeps a repeated Startup from registering the handler twice.
    Events::LevelNumberChanged.Remove(&OnLevelNumberChanged);
    Events::LevelNumberChanged.Add(&OnLevelNumberChanged);
}

void WeaponUnlocks::ResetCache() { InAdvanceCache().clear(); }

bool WeaponUnlocks::IsHighUnlockLevel() {
    // Read when asked, so the runtime's current remote values always hold.
    return Engine::Runtime::HasCurrent() && Lower(SDK::RemoteConfig::GetString(UnlockLevelVariantKey, "dflt")) != "dflt";
}

// Equality makes the unlock happen on arrival at the level; with >= every later level would select
// the weapon again.
void WeaponUnlocks::OnLevelNumberChanged() {
    const int level = LevelNumber();
    for (const Weapon* w : Templates())
        if (MinLevel(*w) == level) UnlockWeapon(*w);
}

int WeaponUnlocks::UnlockLevel(const Weapon& weapon) {
    return IsHighUnlockLevel() ? weapon.UnlockLevelHigh : weapon.UnlockLevelLow;
}

bool WeaponUnlocks::IsUnlockedInAdvance(WeaponType type) {
    auto& cache = InAdvanceCache();
    if (auto it = cache.find(type); it != cache.end()) return it->second;
    bool unlocked = false;
    if (const Engine::KeyValueStore* store = Engine::KeyValueStore::Current()) {
        const std::string key = InAdvanceKey(type);
        // The type is asked first to tell a missing key, which quietly means no, from a value of
        // the wrong kind, which is logged. Of the whole numbers only 1 means unlocked.
        auto stored = store->TypeOf(key);
        if (stored == Engine::KeyValueStore::ValueType::Int) unlocked = store->GetInt(key) == 1;
        else if (stored) Engine::Log::Error("{}: not a whole number; the weapon counts as not unlocked in advance", key);
    }
    // A negative answer is cached as well, so a store value changed by other means than
    // UnlockInAdvance goes unnoticed until ResetCache.
    cache[type] = unlocked;
    return unlocked;
}

int WeaponUnlocks::MinLevel(const Weapon& weapon) {
    return UnlockLevel(weapon) - (IsUnlockedInAdvance(weapon.Type) ? UnlockInAdvanceSkipLevels : 0);
}

bool WeaponUnlocks::CanUnlockInAdvance(const Weapon& weapon) {
    if (IsUnlockedInAdvance(weapon.Type)) return false;
    const int level = LevelNumber(), unlockLevel = UnlockLevel(weapon);
    // The window is the last few levels before the regular unlock: with unlock level 10 and a skip
    // of 3, levels 7, 8 and 9 qualify. MinLevel then drops to 7, so the weapon is available at
    // once.
    return unlockLevel - UnlockInAdvanceSkipLevels <= level && level < unlockLevel;
}

void WeaponUnlocks::UnlockInAdvance(const Weapon& weapon) {
    // The cache is set before the shop is called, so MinLevel is already lowered by then; without
    // a store the unlock lasts until the cache is cleared.
    InAdvanceCache()[weapon.Type] = true;
    if (Engine::KeyValueStore* store = Engine::KeyValueStore::Current()) store->SetInt(InAdvanceKey(weapon.Type), 1);
    UnlockWeapon(weapon);
}

void WeaponUnlocks::UnlockWeapon(const Weapon& weapon) { UI::Shop::UIShop::UnlockAndSelectWeapon(weapon); }

bool WeaponUnlocks::IsWeaponUnlocked(WeaponType type) {
    if (UI::Shop::UIShop::IsAllContentForcedUnlocked()) return true;
    // A type with no template counts as locked.
    const Weapon* w = TemplateOf(type);
    return w && LevelNumber() >= MinLevel(*w);
}

int WeaponUnlocks::UnlockedWeaponsCount() {
    const auto templates = Templates();
    if (UI::Shop::UIShop::IsAllContentForcedUnlocked()) return static_cast<int>(templates.size());
    return static_cast<int>(std::count_if(templates.begin(), templates.end(),
                                          [](const Weapon* w) { return IsWeaponUnlocked(w->Type); }));
}

// The strict comparison skips weapons sharing this MinLevel, so the span in
// GetWeaponUnlockPercentFromTo is above zero. Among equally high candidates the first in list
// order wins.
const Weapon* WeaponUnlocks::GetPrevWeapon(WeaponType type) {
    const Weapon* of = TemplateOf(type);
    if (!of) return nullptr;
    const int below = MinLevel(*of);
    const Weapon* best = nullptr;
    for (const Weapon* w : Templates())
        if (MinLevel(*w) < below && (!best || MinLevel(*w) > MinLevel(*best))) best = w;
    return best;
}

// Progress between two neighbouring unlocks, from the level before to the current one. With
// MinLevels 5 and 10 at level 8, `from` is (7 - 5) / 5 = 40 and `to` is (8 - 5) / 5 = 60. A weapon
// whose MinLevel equals the current level is still the next one, so `to` reaches 100 there.
WeaponUnlocks::UnlockProgress WeaponUnlocks::GetWeaponUnlockPercentFromTo() {
    const int level = LevelNumber();
    const Weapon* next = nullptr;
    for (const Weapon* w : Templates())
        if (MinLevel(*w) >= level && (!next || MinLevel(*w) < MinLevel(*next))) next = w;
    const Weapon* prev = next ? GetPrevWeapon(next->Type) : nullptr;
    // Empty progress results once the level is past every MinLevel, and also while the next weapon
    // is the earliest, which has no start to measure from.
    if (!next || !prev) return {};
    const float span = static_cast<float>(MinLevel(*next) - MinLevel(*prev));
    UnlockProgress progress;
    progress.weapon = next->Type;
    progress.from = static_cast<int>((std::max(level - 1, 0) - MinLevel(*prev)) / span * 100);
    progress.to = static_cast<int>((level - MinLevel(*prev)) / span * 100);
    return progress;
}

}  // namespace Classes::Impl::Gameplay
