/*
 * Re-poses the weapon anchor each frame for the current screen shape. AnchorPose works out a turn
 * and a move from the lens and the two aspects, and LateUpdate puts them on top of the local pose
 * that Awake saved. Starting from the saved pose each time keeps the corrections from adding up.
 */
#include "gameplay/WeaponScreenFit.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "gameplay/HorizontalFOV.h"

namespace Classes::Impl::Gameplay {

void WeaponScreenFit::Visit(Engine::FieldVisitor& v) {
    v("Lens", Lens);
    v("WeaponCentre", WeaponCentre);
    v("ReferenceAspect", ReferenceAspect);
}

void WeaponScreenFit::Awake() {
    authoredPosition = transform().localPosition();
    authoredRotation = transform().localRotation();
}

WeaponScreenFit::Pose WeaponScreenFit::AnchorPose(float aspect) const {
    const HorizontalFOV* lens = Lens.Get();
    // The empty pose returned here puts the anchor back at its authored place. A centre at or
    // behind the eye has no screen position to preserve.
    if (!lens || Engine::Mathf::Approximately(lens->FOV, 0) || aspect <= 0 || aspect >= HorizontalFOV::WideAspect ||
        ReferenceAspect <= 0 || WeaponCentre.z <= 0)
        return {};
    auto halfTan = [&](float screenAspect) {
        return std::tan(lens->VerticalFov(screenAspect, screenAspect) * 0.5f * Engine::Mathf::Deg2Rad);
    };
    // A point (x, y, z) from the eye shows at (x / (z tanH), y / (z tanV)) of the half screen.
    const float uprightV = halfTan(aspect), uprightH = uprightV * aspect;
    const float referenceV = halfTan(ReferenceAspect), referenceH = referenceV * ReferenceAspect;
    const Engine::Vector2 shown{WeaponCentre.x / (WeaponCentre.z * referenceH),
                                WeaponCentre.y / (WeaponCentre.z * referenceV)};
    // The direction that shows at the same fraction on the upright screen. With a centre at y/z =
    // -0.32 and referenceV 0.4, shown.y is -0.8; if uprightV is 1, the weapon must lie at slope
    // -0.8, so it turns downwards.
    const Engine::Vector3 towards{shown.x * uprightH, shown.y * uprightV, 1};
    Pose pose;
    pose.rotation = Engine::Rotation::FromToRotation(WeaponCentre, towards);
    // Apparent width shrinks with distance: for referenceH 0.71 and uprightH 0.5 the weapon goes
    // 1.42 times as far, and the offset adds the missing 0.42 of the turned centre.
    const float farther = referenceH / uprightH;
    pose.offset = Engine::Rotation::Rotate(pose.rotation, WeaponCentre) * (farther - 1);
    return pose;
}

void WeaponScreenFit::LateUpdate() {
    const Engine::Vector2 screen = Engine::Runtime::Current().GetInput().ScreenSize();
    if (screen.y <= 0) return;
    const Pose pose = AnchorPose(screen.x / screen.y);
    transform().SetLocalPosition(authoredPosition + pose.offset);
    transform().SetLocalRotation(pose.rotation * authoredRotation);
}

}  // namespace Classes::Impl::Gameplay
