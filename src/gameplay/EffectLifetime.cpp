/*
 * Destroys a spawned object through a one-shot timer that holds only a Ref, so an object already
 * gone when the timer fires is skipped.
 */
#include "gameplay/EffectLifetime.h"

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace Classes::Impl::Gameplay {

void EffectLifetime::DestroyAfter(Engine::GameObject& object, float seconds) {
    Engine::Ref<Engine::GameObject> ref(&object);
    Core::GameScheduler::Schedule(
        seconds,
        [ref] {
            if (Engine::GameObject* alive = ref.Get()) Engine::Destroy(alive);
        },
        false);
}

}  // namespace Classes::Impl::Gameplay
