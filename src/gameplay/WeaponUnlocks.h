#pragma once
// Which weapons the player has by level: a weapon template unlocks at its UnlockLevel (the
// "low" or "high" column, chosen by the remote value "ab_wlvl"), or two levels earlier once it
// was unlocked in advance (stored under "WeaponUnlockInAdvance.<type>"). Reaching a weapon's
// level makes it the selected weapon. The shop reads and extends the same state.
#include <optional>

#include "gameplay/WeaponType.h"

namespace Classes::Impl::Gameplay {

class Weapon;

class WeaponUnlocks {
public:
    WeaponUnlocks() = delete;

    static constexpr int UnlockInAdvanceSkipLevels = 2;
    static constexpr const char* UnlockInAdvanceKeyPrefix = "WeaponUnlockInAdvance.";
    static constexpr const char* UnlockLevelVariantKey = "ab_wlvl";

    /// Once per session: unlocks the weapons of every new level number from now on.
    static void Startup();
    /// "ab_wlvl" is set to anything but "dflt": the weapons' high unlock levels apply.
    static bool IsHighUnlockLevel();

    static int UnlockLevel(const Weapon& weapon);
    /// UnlockLevel, less UnlockInAdvanceSkipLevels once unlocked in advance.
    static int MinLevel(const Weapon& weapon);
    static bool IsUnlockedInAdvance(WeaponType type);
    static bool CanUnlockInAdvance(const Weapon& weapon);
    static void UnlockInAdvance(const Weapon& weapon);

    static bool IsWeaponUnlocked(WeaponType type);
    static int UnlockedWeaponsCount();
    /// Among the templates below `type`'s MinLevel, the one with the highest MinLevel.
    static const Weapon* GetPrevWeapon(WeaponType type);

    /// Progress toward the next weapon, in percent before and after the current level.
    struct UnlockProgress {
        int from = -1;
        int to = -1;
        std::optional<WeaponType> weapon;
    };
    static UnlockProgress GetWeaponUnlockPercentFromTo();

    /// Forgets the cached in-advance flags (a new store, tests).
    static void ResetCache();

private:
    static void OnLevelNumberChanged();
    static void UnlockWeapon(const Weapon& weapon);

};

}  // namespace Classes::Impl::Gameplay
