#pragma once
// A hit receiver for weapon tests that records what the weapon offers it: it can refuse hits on
// all colliders but one, block the shot like surviving armour, and keep or refuse bolts.
#include <vector>

#include "engine/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "gameplay/IWeaponArrowInjectable.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/WeaponArrow.h"

namespace GameplayTests {

class WeaponShotTarget final : public Engine::Component,
                               public Classes::Impl::Gameplay::IWeaponHitReceiver,
                               public Classes::Impl::Gameplay::IWeaponArrowInjectable {
    RAILSHOT_TYPE(WeaponShotTarget, "GameplayTests.WeaponShotTarget")

public:
    bool Blocks = false;
    /// When set, hits on other colliders are refused.
    const Engine::Collider* AcceptOnly = nullptr;
    bool TakesArrows = true;
    Classes::Impl::Gameplay::WeaponArrowMode ArrowMode = Classes::Impl::Gameplay::WeaponArrowMode::Static;

    int HitsTaken = 0;
    size_t AllHitsOffered = 0;

    bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                          const std::vector<IWeaponHitReceiver*>&, int) override {
        AllHitsOffered = allHits.size();
        return !AcceptOnly || hit.collider.Get() == AcceptOnly;
    }
    bool OnWeaponHit(Classes::Impl::Gameplay::Weapon&, const Engine::RaycastHit&, bool& blockFutherHits,
                     int) override {
        ++HitsTaken;
        blockFutherHits = Blocks;
        return true;
    }
    bool InjectArrow(Classes::Impl::Gameplay::Weapon&, Classes::Impl::Gameplay::WeaponArrow& arrow,
                     const Engine::RaycastHit& hit) override {
        Engine::Rigidbody* body = gameObject().GetComponent<Engine::Rigidbody>();
        if (!TakesArrows || !body) return false;
        const Engine::Vector3 along = Engine::Camera::main()->transform().forward();
        arrow.AttachToRigidbody(*body, hit.point, along, ArrowMode, 1);
        return true;
    }
};

}  // namespace GameplayTests
