#pragma once
// Spawned effects (muzzle flashes, cartridge cases, impacts, bolts) end on a timer of the
// scaled game clock.
namespace Engine {
class GameObject;
}

namespace Classes::Impl::Gameplay {

class EffectLifetime {
public:
    EffectLifetime() = delete;
    /// Destroys `object` after `seconds` of game time, unless it is gone by then.
    static void DestroyAfter(Engine::GameObject& object, float seconds);
};

}  // namespace Classes::Impl::Gameplay
