/*
 * Keeps the burning state as one flag and two kinds of timed job: one clears the flag, the other
 * destroys a spawned effect, both after BurnLifetime. Start sets the flag and schedules them.
 * FrameDamage reads the flag and returns an amount without changing the enemy, so its caller has
 * to take the health away. Fever mode is tested again on each call, so damage can stop while the
 * flag is still set.
 */
#include "gameplay/EnemyBurning.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/Enemy.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "presentation/MeshFireEffect.h"
#include "presentation/Performance.h"

namespace Classes::Impl::Gameplay {

void EnemyBurning::Start(Enemy& enemy) {
    if (isBurning) return;
    isBurning = true;
    startTime = Engine::Time::realtimeSinceStartup();
    SpawnEffects(enemy);
    Engine::Ref<Enemy> self(&enemy);
    // The helper lives inside the enemy: while the enemy lives, so does this.
    end = Core::GameScheduler::Schedule(
        enemy.BurnLifetime,
        [self, this] {
            if (self) isBurning = false;
        },
        true);
}

// Drops the job that would clear the flag; the flag keeps its value and the effects keep their own
// destroy jobs.
void EnemyBurning::Cancel() { Core::GameScheduler::Cancel(end); }

void EnemyBurning::SpawnEffects(Enemy& enemy) const {
    const Engine::GameObject* fire = enemy.BurnFXTemplate ? enemy.BurnFXTemplate->Root() : nullptr;
    if (!fire || Presentation::Performance::IsOn(&Presentation::Performance::NoBurnFX) || !ABTestFever::IsFeverOn())
        return;
    for (const auto& target : enemy.BurnTargets) {
        Engine::GameObject* object = target.Get();
        if (!object) continue;
        Presentation::MeshFireEffect* effect = Presentation::MeshFireEffect::Spawn(*fire, *object, enemy.transform());
        if (!effect) continue;
        Engine::Ref<Engine::GameObject> instance(&effect->gameObject());
        // This job outlives the call, so it holds a reference it can test: an effect already
        // destroyed by then is skipped.
        Core::GameScheduler::Schedule(
            enemy.BurnLifetime, [instance] {
                if (instance) Engine::Destroy(instance.Get());
            }, true);
    }
}

float EnemyBurning::FrameDamage(const Enemy& enemy) const {
    if (!isBurning || enemy.IsDead() || !ABTestFever::IsFeverOn()) return 0;
    if (!Game::IsExist() || Game::Instance()->State() != GameState::Playing) return 0;
    if (Player::IsExist() && Player::Instance()->IsDeathStarted()) return 0;
    // Unscaled time keeps the fire's pace in slow motion: 20 per second over a 0.05 s frame takes
    // 1.
    return Engine::Time::unscaledDeltaTime() * static_cast<float>(enemy.BurnDamangePerSecond);
}

}  // namespace Classes::Impl::Gameplay
