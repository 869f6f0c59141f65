#pragma once
// The hint to tap an enemy: fades in above an enemy that the running slow-motion phase wants
// killed, once the phase has run a while in real time.
namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyTapHelper {
public:
    void Update(Enemy& enemy);
    bool ShouldShow(const Enemy& enemy) const;

private:
    float alphaVelocity = 0;
};

}  // namespace Classes::Impl::Gameplay
