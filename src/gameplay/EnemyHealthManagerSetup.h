#pragma once
// The health generator's settings that a difficulty tier may replace.
#include "engine/FieldVisitor.h"
#include "gameplay/LevelCurve.h"

namespace Classes::Impl::Gameplay {

/// A health range: values are drawn in [Min, Max).
struct HealthRange {
    int Min = 0;
    int Max = 0;

    void Visit(Engine::FieldVisitor& v) {
        v("Min", Min);
        v("Max", Max);
    }
};

struct EnemyHealthManagerSetup {
    int MinIncreaseLevel = 9;
    LevelCurve IncreaseLowPrbByLevel;
    LevelCurve IncreaseHighPrbByLevel;
    HealthRange HighTierHealth{150, 250};
    HealthRange VeryHighTierHelath{250, 400};

    void Visit(Engine::FieldVisitor& v) {
        v("MinIncreaseLevel", MinIncreaseLevel);
        v("IncreaseLowPrbByLevel", IncreaseLowPrbByLevel);
        v("IncreaseHighPrbByLevel", IncreaseHighPrbByLevel);
        v("HighTierHealth", HighTierHealth);
        v("VeryHighTierHelath", VeryHighTierHelath);
    }
};

}  // namespace Classes::Impl::Gameplay
