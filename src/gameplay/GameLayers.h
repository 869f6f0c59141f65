#pragma once
// The game's named physics layers. Templates give objects these layer numbers; code looks
// layers up by name. Named once at start-up, before any template is loaded.
namespace Classes::Impl::Gameplay {

class GameLayers {
public:
    static constexpr int Player = 8;
    /// Walls, floors and everything the ground probe stands on.
    static constexpr int Buildings = 9;
    static constexpr int Door = 10;
    /// Living enemies' bodies, and the bodies of the dead.
    static constexpr int Enemy = 11;
    static constexpr int EnemyDead = 12;
    /// Weapons lying in the level for the run to pick up.
    static constexpr int WeaponPickup = 13;
    /// Coins and their flying halves: hit by shots, resting only on buildings.
    static constexpr int Collectable = 14;
    /// The shop's item previews, filmed by the shop's own camera only.
    static constexpr int Shop = 15;
    /// Weapons filmed into the textures of live previews.
    static constexpr int WeaponRTPreview = 16;

    /// Names the game's layers (again after a reset of the layer table).
    static void Setup();
};

}  // namespace Classes::Impl::Gameplay
