/*
 * Gives the fixed layer numbers their names and sets what collectables collide with.
 */
#include "gameplay/GameLayers.h"

#include "engine/physics/PhysicsLayers.h"

namespace Classes::Impl::Gameplay {

void GameLayers::Setup() {
    Engine::PhysicsLayers::SetName(Player, "Player");
    Engine::PhysicsLayers::SetName(Buildings, "Buildings");
    Engine::PhysicsLayers::SetName(Door, "Door");
    Engine::PhysicsLayers::SetName(Enemy, "Enemy");
    Engine::PhysicsLayers::SetName(EnemyDead, "EnemyDead");
    Engine::PhysicsLayers::SetName(WeaponPickup, "WeaponPickup");
    Engine::PhysicsLayers::SetName(Collectable, "Collectable");
    Engine::PhysicsLayers::SetName(Shop, "Shop");
    Engine::PhysicsLayers::SetName(WeaponRTPreview, "WeaponRTPreview");
    // The loop sets the pair for each layer, named or not. Only layer 9 gets true, so a
    // collectable passes through enemies, doors and other collectables.
    for (int layer = 0; layer < Engine::PhysicsLayers::Count; ++layer)
        Engine::PhysicsLayers::SetCollide(Collectable, layer, layer == Buildings);
}

}  // namespace Classes::Impl::Gameplay
