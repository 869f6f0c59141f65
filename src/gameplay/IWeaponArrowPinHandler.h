#pragma once
// Told when a flying bolt nails itself into a collider on this object or below it.
namespace Engine {
class Collider;
}

namespace Classes::Impl::Gameplay {

class WeaponArrow;

class IWeaponArrowPinHandler {
public:
    virtual void OnActiveArrowPinned(WeaponArrow& arrow, Engine::Collider& collider) = 0;

protected:
    ~IWeaponArrowPinHandler() = default;
};

}  // namespace Classes::Impl::Gameplay
