/*
 * Using this object starts the action of every listed enemy whose reference still resolves.
 */
#include "gameplay/EnemyActionInvoker.h"

#include "gameplay/Enemy.h"

namespace Classes::Impl::Gameplay {

void EnemyActionInvoker::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("Enemies", Enemies);
}

void EnemyActionInvoker::Use(Engine::GameObject*) {
    // Iterates over a copy, so an action that changes Enemies cannot invalidate the loop.
    const std::vector<Engine::Ref<Enemy>> enemies = Enemies;
    for (const Engine::Ref<Enemy>& e : enemies)
        if (Enemy* enemy = e.Get()) enemy->StartAction();
}

}  // namespace Classes::Impl::Gameplay
