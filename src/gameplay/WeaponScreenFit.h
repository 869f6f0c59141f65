#pragma once
// Keeps the held weapon where a landscape screen shows it on a phone held upright. There the
// lens keeps its horizontal angle (HorizontalFOV) and so sees far more upwards and downwards: a
// weapon held as on a landscape screen would hang in the middle and fill the lower half. This
// turns the weapon anchor about the eye, so that the weapon's middle shows at the same screen
// fraction as on a ReferenceAspect screen, and moves the weapon back along that line, so that it
// covers the same share of the screen's width. The weapon is seen from the same side as before.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

class HorizontalFOV;

class WeaponScreenFit final : public Engine::Component {
    RAILSHOT_TYPE(WeaponScreenFit, "Classes.Impl.Gameplay.WeaponScreenFit")

public:
    Engine::Ref<HorizontalFOV> Lens;
    /// Where the held weapon's middle lies from the eye (the anchor's place), in the anchor's
    /// parent's space.
    Engine::Vector3 WeaponCentre{0.12f, -0.16f, 0.5f};
    /// Width / height of the screen the weapon is posed for.
    float ReferenceAspect = 16.0f / 9.0f;

    struct Pose {
        Engine::Vector3 offset{0, 0, 0};
        Engine::Quaternion rotation{1, 0, 0, 0};
    };
    /// The anchor's move and turn on a screen of `aspect` (width / height); none on wide screens.
    Pose AnchorPose(float aspect) const;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Vector3 authoredPosition{0, 0, 0};
    Engine::Quaternion authoredRotation{1, 0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay
