#pragma once
// Decides each enemy's health from its health data, the level number and a random number fixed
// per enemy and level (a retry gives every enemy the same health again). The game works on a
// private copy of the authored asset "EnemyHealthManager", so that a difficulty tier can
// overwrite settings without touching the asset.
#include <memory>
#include <string_view>

#include "engine/Asset.h"
#include "gameplay/EnemyHealthData.h"
#include "gameplay/EnemyHealthManagerSetup.h"
#include "gameplay/LevelCurve.h"

namespace Engine {
class IDebugConsoleOptions;
}

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyHealthManager final : public Engine::Asset {
    RAILSHOT_TYPE(EnemyHealthManager, "Classes.Impl.Gameplay.EnemyHealthManager")

public:
    static constexpr const char* ResourcePath = "EnemyHealthManager";

    /// Hostages appear from this level number on.
    int HostageMinLevel = 4;
    /// Every enemy that can be promoted is, from level 0 on.
    bool HighHealthAlways = false;
    int DefaultTierHealth = 100;
    HealthRange HighTierHealth{150, 250};
    HealthRange VeryHighTierHelath{250, 400};
    /// In the authoring tool only: always promote.
    bool TestIncrease = false;
    int MinIncreaseLevel = 9;
    LevelCurve IncreaseLowPrbByLevel;
    LevelCurve IncreaseHighPrbByLevel;

    /// The working copy, made from the asset on first use (defaults when there is none).
    static EnemyHealthManager& Instance();
    /// Replaces the working copy by a fresh copy of the asset.
    static void ResetInstance();
    /// The switch "HighHealthAlways" (category "EnemyHealthManager") on the working copy; once
    /// per run after the first scene has loaded, when there is a console.
    static void PublishTuning(Engine::IDebugConsoleOptions* console);
    /// Copies a difficulty tier's settings into this copy; the other fields stay.
    void ApplySetup(const EnemyHealthManagerSetup& setup);

    /// Health of the enemy at the current level number.
    int GenerateHealthAmountForEnemy(const Enemy& enemy) const;
    /// The same for health data, an enemy identifier and a level number.
    int GenerateHealthAmount(const EnemyHealthData& data, std::string_view guid, int levelNumber) const;
    /// Whether the enemy's maximum health is the default tier's.
    bool IsDefaultTierHealth(const Enemy& enemy) const;

    /// The last of tryNumber + 1 uniform draws in [0, 1) from a generator seeded by the
    /// identifier, scaled to [min, max). The same for every run of the program.
    static float RandomForEnemy(std::string_view guid, float min, float max, int tryNumber);

    void Visit(Engine::FieldVisitor& v) override;

private:
    const LevelCurve& PromotionCurve(const EnemyHealthData& data) const;
    int HealthOfTier(HealthTier tier, std::string_view guid, int tryNumber) const;

    static std::unique_ptr<EnemyHealthManager>& InstanceSlot();
};

}  // namespace Classes::Impl::Gameplay
