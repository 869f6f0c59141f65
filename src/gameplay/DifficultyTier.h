#pragma once
#include <string>

#include "engine/FieldVisitor.h"

namespace Classes::Impl::Gameplay {

/// One named difficulty tier, authored in the scene.
struct DifficultyTier {
    std::string Name = "Dlft";
    float TimeScaleMlp = 1;     // multiplies every loaded map's time scale
    float EnemyAimTimeMlp = 1;  // multiplies long enemy aiming times

    void Visit(Engine::FieldVisitor& v) {
        v("Name", Name);
        v("TimeScaleMlp", TimeScaleMlp);
        v("EnemyAimTimeMlp", EnemyAimTimeMlp);
    }
};

}  // namespace Classes::Impl::Gameplay
