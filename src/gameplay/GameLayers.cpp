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
}

}  // namespace Classes::Impl::Gameplay
