/*
 * Shows, places and hides the warning over one enemy, driven by a call to Update per frame.
 * ShouldShow decides; on yes, Show switches the overlay on and fades it in, Place turns or moves
 * it, and ChooseIcon sets the picture. Show comes first because it puts a newly shown indicator
 * back at its resting place, which Place may then adjust. The overlay's own active flag tells a
 * new appearance from a continuing one, while the fade speed and the resting place are kept
 * between calls.
 */
#include "gameplay/EnemyDangerIndicator.h"

#include <limits>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "ui/UIHealthBar.h"

namespace Classes::Impl::Gameplay {
namespace {
// Prefers the canvas and falls back to the group's own object. The fallback dereferences
// DangerIndicatorCG, so call this after Update has checked it.
Engine::GameObject& OverlayOf(Enemy& enemy) {
    if (Engine::Canvas* overlay = enemy.DangerIndicatorOverlay.Get()) return overlay->gameObject();
    return enemy.DangerIndicatorCG->gameObject();
}

bool InExplosiveState(const Enemy& enemy) {
    const EnemyAnimatorState::Settings* state = enemy.CurrentAnimatorState();
    return state && state->IsExplosiveState;
}

// Without a player the distance is infinite, so the "closer than" test in ShouldShow fails
// whatever the limit is.
float DistanceToPlayer(const Enemy& enemy) {
    if (!Player::IsExist()) return std::numeric_limits<float>::infinity();
    return Engine::Vec::Distance(enemy.transform().position(), Player::Instance()->transform().position());
}
/// The bar over the enemy is up: the indicator then pops in above it.
bool HealthBarShown(const Enemy& enemy) {
    const UI::UIHealthBar* bar = enemy.Healthbar.Get();
    return bar && bar->gameObject().activeInHierarchy() && bar->WantsToShow();
}

}  // namespace

// Two separate causes can show it: an aim close to its end, or an explosive enemy with visible
// bombs within range. With a DangerShowRemainingTime of 1, an aim with 0.8 s left shows it and one
// with 1.2 s left does not. The player's death, the enemy's death and hostage status overrule both
// causes.
bool EnemyDangerIndicator::ShouldShow(const Enemy& enemy) const {
    if (Player::IsExist() && Player::Instance()->IsDeathStarted()) return false;
    if (enemy.IsDead() || enemy.IsHostage) return false;
    if (enemy.IsPlayerAtGunPoint() && enemy.TimeBeforeCanKillPlayer() < enemy.DangerShowRemainingTime) return true;
    return enemy.ExplosiveShowBombs && InExplosiveState(enemy) &&
           DistanceToPlayer(enemy) < enemy.DangerIndicatorExplosiveStartDistance;
}

void EnemyDangerIndicator::Update(Enemy& enemy) {
    if (!enemy.DangerIndicatorCG) return;
    if (!ShouldShow(enemy)) {
        OverlayOf(enemy).SetActive(false);
        // SmoothDamp carries its speed from call to call; without this reset the next fade-in
        // would start with the speed of the last one. The alpha itself is not reset here.
        alphaVelocity = 0;
        return;
    }
    Show(enemy);
    Place(enemy);
    ChooseIcon(enemy);
}

void EnemyDangerIndicator::Show(Enemy& enemy) {
    Engine::CanvasGroup& group = *enemy.DangerIndicatorCG;
    Engine::GameObject& overlay = OverlayOf(enemy);
    // Has to be read before the overlay is switched on. The placing and the scale tween below
    // belong to the first frame of an appearance; run on later frames, they would set the scale
    // back to zero again and again.
    const bool wasInactive = !overlay.activeSelf();
    overlay.SetActive(true);
    group.Alpha = Engine::Mathf::SmoothDamp(group.Alpha, 1, alphaVelocity, enemy.DangerIndicatorShowSmooth,
                                            Engine::Time::unscaledDeltaTime());
    if (!wasInactive) return;
    Engine::Ref<Engine::Transform> indicator(&group.transform());
    // Above a shown health bar; measured from the resting place, so that showing it again does
    // not lift it further.
    if (!restingLocalPosition) restingLocalPosition = indicator->localPosition();
    indicator->SetLocalPosition(*restingLocalPosition);
    if (HealthBarShown(enemy)) indicator->SetPosition(indicator->position() + Engine::Vec3::Up * enemy.DangerIndicatorHealthbarOffset);
    indicator->SetLocalScale(Engine::Vec3::Zero);
    // The tween runs on after this call, so both lambdas test the reference in case the indicator
    // is destroyed before it reaches full size.
    Engine::Runtime::Current()
        .Tweens()
        .To([indicator] { return indicator ? indicator->localScale() : Engine::Vec3::One; },
            [indicator](Engine::Vector3 s) {
                if (indicator) indicator->SetLocalScale(s);
            },
            Engine::Vec3::One, enemy.DangerIndicatorShowScale.Time)
        .SetEase(enemy.DangerIndicatorShowScale.Ease)
        .SetUpdate(true)
        .SetTarget(&enemy);
}

// On a screen-space overlay canvas the indicator is moved to the enemy's anchor on screen; with
// another canvas mode, or no canvas, it stays where it is and turns towards the player's virtual
// camera.
void EnemyDangerIndicator::Place(Enemy& enemy) {
    Engine::Transform& indicator = enemy.DangerIndicatorCG->transform();
    const Engine::Canvas* overlay = enemy.DangerIndicatorOverlay.Get();
    const bool screenOverlay = overlay && overlay->RenderMode == Engine::CanvasRenderMode::ScreenSpaceOverlay;
    if (!screenOverlay) {
        if (!Player::IsExist()) return;
        Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get();
        if (!camera) return;
        const Engine::Vector3 toCamera = camera->transform().position() - indicator.position();
        // A zero vector gives no direction to look in, so the old rotation stays when camera and
        // indicator coincide.
        if (Engine::Vec::SqrMagnitude(toCamera) > 0) indicator.SetRotation(Engine::Rotation::LookRotation(toCamera));
        return;
    }
    Engine::Camera* main = Engine::Camera::main();
    Engine::Transform* anchor = enemy.DangerWorldAnchor.Get();
    auto* rect = indicator.gameObject().GetComponent<Engine::RectTransform>();
    if (!main || !anchor || !rect) return;
    const Engine::Vector3 screen = main->WorldToScreenPoint(anchor->position());
    // Screen points are in pixels, so they are divided by the root canvas scale before being
    // compared with the pivot in canvas units. A point at (960, 540) with scale 2 becomes (480,
    // 270); with the pivot at (400, 250) the rect moves by (80, 20).
    const float scale = overlay->RootCanvas().Scale();
    const Engine::Vector4 pivot = rect->LocalToCanvas() * Engine::Vector4(0, 0, 0, 1);
    rect->MoveByCanvasDelta(Engine::Vector2(screen.x, screen.y) / scale - Engine::Vector2(pivot.x, pivot.y));
}

// Needs both sprites, otherwise the image keeps what it has. The choice follows the animator state
// and not the cause of the warning, so an enemy in an explosive state gets the explosive sprite
// even when its aim triggered the indicator.
void EnemyDangerIndicator::ChooseIcon(Enemy& enemy) {
    if (enemy.DangerIndicatorPistolSprite.empty() || enemy.DangerIndicatorExplosiveSprite.empty()) return;
    auto* icon = enemy.DangerIndicatorCG->gameObject().GetComponentInChildren<Engine::Image>(true);
    if (!icon) return;
    icon->Sprite = InExplosiveState(enemy) ? enemy.DangerIndicatorExplosiveSprite : enemy.DangerIndicatorPistolSprite;
}

}  // namespace Classes::Impl::Gameplay
