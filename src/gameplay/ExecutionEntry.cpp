/*
 * Readies an enemy for its execution and starts that execution when the run uses this entry. Setup
 * checks the references and schedules PrepareEnemy; Use later checks them again and passes enemy,
 * data and entry to the player. An incomplete entry is logged at set-up and then ignored, so the
 * run is not stopped.
 */
#include "gameplay/ExecutionEntry.h"

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/AnimationClip.h"
#include "gameplay/Enemy.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/Player.h"

namespace Classes::Impl::Gameplay {

void ExecutionEntry::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("Enemy", Enemy);
    v("ExecutionData", ExecutionData);
    v("ShouldShowTapIndicator", ShouldShowTapIndicator);
    v("ShowWeaponOnFinish", ShowWeaponOnFinish);
}

bool ExecutionEntry::IsComplete() const {
    return Enemy && ExecutionData && ExecutionData->PlayerAnimation && ExecutionData->EnemyAnimation;
}

void ExecutionEntry::Setup(Maps::MapLoadMode) {
    if (!Enemy) {
        Engine::Log::Error("ExecutionEntry '{}': no enemy to execute; the run goes on without it", gameObject().Name());
        return;
    }
    // The enemy is known to be set here, so what is missing is the data or one of its clips; the
    // path is logged as "none" without data.
    if (!IsComplete()) {
        Engine::Log::Error("ExecutionEntry '{}': execution data '{}' lacks its player or enemy clip; the run goes on "
                           "without it",
                           gameObject().Name(), ExecutionData ? ExecutionData->Path() : std::string("none"));
        return;
    }
    // The entry may be destroyed before the callback runs, so the callback holds a Ref and tests
    // it.
    Engine::Ref<ExecutionEntry> self(this);
    Core::GameScheduler::ScheduleInNextFrame(
        [self] {
            if (ExecutionEntry* entry = self.Get()) entry->PrepareEnemy();
        },
        2);
}

// The enemy may have died or gone since Setup, so both are checked again.
void ExecutionEntry::PrepareEnemy() {
    if (Gameplay::Enemy* enemy = Enemy.Get(); enemy && !enemy->IsDead()) enemy->PrepareForExecution(ExecutionData);
}

// IsComplete comes first because it proves Enemy is set before it is dereferenced.
void ExecutionEntry::Use(Engine::GameObject*) {
    if (!IsComplete() || Enemy->IsDead() || !Player::IsExist()) return;
    Player::Instance()->StartExecution(Enemy.Get(), ExecutionData, this);
}

}  // namespace Classes::Impl::Gameplay
