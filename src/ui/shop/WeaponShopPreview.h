#pragma once
// The skinner of a weapon's shop model. On the Guns tab a static preview stands in its own pose.
#include "engine/Math.h"
#include "gameplay/WeaponSkinner.h"

namespace Classes::Impl::UI::Shop {

class WeaponShopPreview final : public Gameplay::WeaponSkinner {
    RAILSHOT_TYPE(WeaponShopPreview, "Classes.Impl.UI.Shop.WeaponShopPreview")

public:
    Engine::Vector3 StaticLocalPosition{0, 0, 0};
    /// Euler degrees.
    Engine::Vector3 StaticLocalRotation{0, 0, 0};
    Engine::Vector3 StaticLocalScale{1, 1, 1};
    bool IsStatic = false;

    using WeaponSkinner::ApplySkin;
    /// Puts on the current skin of the carried weapon, when it has one.
    void ApplySkin();

    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::UI::Shop
