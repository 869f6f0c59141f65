#pragma once
// A weapon the player holds. Firing, hit resolution and skins extend this class.
#include "engine/Component.h"
#include "gameplay/WeaponType.h"

namespace Classes::Impl::Gameplay {

class Weapon : public Engine::Component {
    RAILSHOT_TYPE(Weapon, "Classes.Impl.Gameplay.Weapon")

public:
    using WeaponTriggers = Gameplay::WeaponTriggers;

    WeaponType Type = WeaponType::Shotgun;

    void Visit(Engine::FieldVisitor& v) override { v("Type", Type); }
};

}  // namespace Classes::Impl::Gameplay
