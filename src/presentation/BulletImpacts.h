#pragma once
// Places an impact effect where a shot hit nothing that takes hits. The effect starts as the
// loaded map's default one when it has one, else the game's; every filter that suits the surface (layer, mesh name, material name) and the
// weapon replaces it, so the last suitable filter wins.
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/physics/RaycastHit.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Collider;
}

namespace Classes::Impl::Gameplay {
class Weapon;
}

namespace Classes::Impl::Presentation {

class BulletImpacts final : public Core::SingletonBehaviour<BulletImpacts> {
    RAILSHOT_TYPE(BulletImpacts, "Classes.Impl.Presentation.BulletImpacts")

public:
    struct ImpactFXFilter {
        /// A filter without an effect is skipped.
        Engine::Ref<Engine::GameObject> FXTemplate;
        int LayerMask = ~0;
        bool FilterMeshName = false;
        std::string MeshNameStartsWith;
        bool FilterMaterialName = false;
        std::string MaterialName;
        bool FilterWeaponType = false;
        Gameplay::WeaponType WeaponType = Gameplay::WeaponType::Shotgun;

        /// The collider's object has a mesh renderer on an accepted layer, and the mesh, the
        /// material and the weapon pass the filters that are switched on (names ignore case).
        bool IsSuitable(const Engine::Collider& collider, const Gameplay::Weapon& weapon) const;
        void Visit(Engine::FieldVisitor& v);
    };

    std::vector<ImpactFXFilter> FXFilters;
    Engine::Ref<Engine::GameObject> DefaultFX;

    static constexpr const char* NoImpactTag = "NoBulletImpact";
    /// The child of an effect that is turned along the shot (a bolt left in the wall).
    static constexpr const char* ArrowChild = "CrossbowArrow";
    static constexpr float BurstFireLifetime = 2;
    static constexpr float DefaultLifetime = 5;

    /// The effect made for the hit, or null.
    Engine::GameObject* PlayImpactFX(const Engine::RaycastHit& hit, const Gameplay::Weapon& weapon);
    /// The effect template the hit would get, or null.
    Engine::GameObject* ChooseFX(const Engine::Collider& collider, const Gameplay::Weapon& weapon) const;

    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::Presentation
