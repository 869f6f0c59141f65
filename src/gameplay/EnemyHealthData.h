#pragma once
// The health tier an enemy is authored with and whether it may be promoted to a tougher one.
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"

namespace Classes::Impl::Gameplay {

enum class HealthTier { Default = 0, High = 1, VeryHigh = 2 };
/// Which probability curve (by level number) decides a promotion.
enum class HealthTierIncreaseProbability { Low = 0, High = 1, Always = 2 };

struct EnemyHealthData {
    HealthTier Tier = HealthTier::Default;
    /// A default-tier enemy may be promoted to IncreaseTo.
    bool CanIncreaseTier = false;
    HealthTierIncreaseProbability IncreaseTierProbability = HealthTierIncreaseProbability::Low;
    HealthTier IncreaseTo = HealthTier::High;

    bool IsDefaultTier() const { return Tier == HealthTier::Default; }

    void Visit(Engine::FieldVisitor& v);
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::HealthTier, "Default", "High", "VeryHigh");
RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::HealthTierIncreaseProbability, "Low", "High", "Always");

inline void Classes::Impl::Gameplay::EnemyHealthData::Visit(Engine::FieldVisitor& v) {
    v("Tier", Tier);
    v("CanIncreaseTier", CanIncreaseTier);
    v("IncreaseTierProbability", IncreaseTierProbability);
    v("IncreaseTo", IncreaseTo);
}
