#pragma once
// A weapon lying in the level for the recorded run to pick up: it shows the model of the weapon
// it holds until the player takes it.
#include <vector>

#include "engine/Math.h"
#include "gameplay/WeaponType.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Collider;
}

namespace Classes::Impl::Gameplay {

class WeaponPickup final : public Maps::MapObject {
    RAILSHOT_TYPE(WeaponPickup, "Classes.Impl.Gameplay.WeaponPickup")

public:
    static constexpr const char* LayerName = "WeaponPickup";
    /// Height of the capsule searched above the position.
    static constexpr float OverlapHeight = 2;
    static constexpr float OverlapRadius = 0.4f;

    struct WeaponModel {
        WeaponType Type = WeaponType::Shotgun;
        Engine::Ref<Engine::GameObject> Model;

        void Visit(Engine::FieldVisitor& v) {
            v("Type", Type);
            v("Model", Model);
        }
    };

    /// Never show a model.
    bool IsInvisible = false;
    WeaponType Weapon = WeaponType::Shotgun;
    std::vector<WeaponModel> Models;

    /// The pickup colliders (triggers included) in a vertical capsule from `position` up
    /// OverlapHeight, of radius OverlapRadius × `radiusFactor`.
    static std::vector<Engine::Collider*> Overlap(Engine::Vector3 position, float radiusFactor);

    bool HasWeapon() const { return hasWeapon; }
    void SetHasWeapon(bool value);

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Setup(Maps::MapLoadMode loadMode) override;

private:
    void UpdateModels();

    bool hasWeapon = true;
};

}  // namespace Classes::Impl::Gameplay
