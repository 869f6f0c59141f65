#pragma once
#include <string>

#include "engine/FieldVisitor.h"
#include "gameplay/EnemyHealthManagerSetup.h"

namespace Classes::Impl::Gameplay {

/// One named difficulty tier, authored in the scene.
struct DifficultyTier {
    std::string Name = "Dlft";
    float TimeScaleMlp = 1;     // multiplies every loaded map's time scale
    float EnemyAimTimeMlp = 1;  // multiplies long enemy aiming times
    /// Replaces the health generator's settings while this tier is selected.
    bool HasCustomEnemyHealthSetup = false;
    EnemyHealthManagerSetup CustomEnemyHealthSetup;

    void Visit(Engine::FieldVisitor& v) {
        v("Name", Name);
        v("TimeScaleMlp", TimeScaleMlp);
        v("EnemyAimTimeMlp", EnemyAimTimeMlp);
        v("HasCustomEnemyHealthSetup", HasCustomEnemyHealthSetup);
        v("CustomEnemyHealthSetup", CustomEnemyHealthSetup);
    }
};

}  // namespace Classes::Impl::Gameplay
