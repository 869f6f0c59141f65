#pragma once
// Anything a kick can strike besides a door (enemies, barrels). Found on a collider in reach of
// the foot or its nearest ancestor; called once per collider in reach, so receivers ignore
// repeats themselves.
namespace Classes::Impl::Gameplay {

class IKick;

class IKickHitReceiver {
public:
    virtual void OnKickHit(IKick& kick) = 0;

protected:
    ~IKickHitReceiver() = default;
};

}  // namespace Classes::Impl::Gameplay
