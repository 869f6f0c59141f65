#pragma once
// Anything an explosion can reach (enemies). Found on a collider in the blast or its nearest
// ancestor; each receiver hears of one explosion once, however many of its colliders it covers.
namespace Classes::Impl::Gameplay {

class Explosion;

class IExplosionHitReceiver {
public:
    virtual void OnExplosion(Explosion& explosion) = 0;

protected:
    ~IExplosionHitReceiver() = default;
};

}  // namespace Classes::Impl::Gameplay
