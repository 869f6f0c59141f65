/*
 * Dresses an enemy in another body by moving the mesh, skeleton and extra objects of a skin copy
 * under the enemy and replacing the enemy's references with the skin's. ReskinEnemy runs the steps
 * in order: move the body, pick its look, hand over the anchors, set the outline, discard the
 * copy, then bind the animator to the new bones. A hostage also gets a group for its extra
 * renderers and a second binding shortly afterwards.
 */
#include "gameplay/EnemySkin.h"

#include "core/GameScheduler.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/Enemy.h"
#include "ui/UIHealthBar.h"

namespace Classes::Impl::Gameplay {

void EnemySkin::Visit(Engine::FieldVisitor& v) {
    v("Avatar", Avatar);
    v("BodyParts", BodyParts);
    v("Pistol", Pistol);
    v("RandomMeshes", RandomMeshes);
    v("RoonBone", RoonBone);
    v("Renderer", Renderer);
    v("ExtraRenderers", ExtraRenderers);
    v("KillCamera", KillCamera);
    v("KillShotFX", KillShotFX);
    v("KillShotFeedbacks", KillShotFeedbacks);
    v("KillBullet", KillBullet);
    v("ExplosionHitRigidbody", ExplosionHitRigidbody);
    v("HitShitAnchor", HitShitAnchor);
    v("HeadshotCollider", HeadshotCollider);
    v("HeadshotHeadBone", HeadshotHeadBone);
    v("HeadshotFXAnchor", HeadshotFXAnchor);
    v("BurnTargets", BurnTargets);
    v("DangerIndicatorOverlay", DangerIndicatorOverlay);
    v("DangerIndicatorCG", DangerIndicatorCG);
    v("Healthbar", Healthbar);
    v("ExplosiveActiveObjects", ExplosiveActiveObjects);
    v("MaleHostageOverrideController", MaleHostageOverrideController);
    v("CustomHighlight", CustomHighlight);
    v("CustomHighlightOutline", CustomHighlightOutline);
    v("CustomHighlightColor", CustomHighlightColor);
    v("CustomHighlightGlow", CustomHighlightGlow);
}

namespace {
// The search starts at the parent, so a transform isn't below itself. A null ancestor gives false,
// which makes a skin without RoonBone move its mesh directly.
bool IsBelow(const Engine::Transform& t, const Engine::Transform* ancestor) {
    for (const Engine::Transform* p = t.parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

/// The animator takes the new skeleton: its avatar when the skin has one, else a fresh binding.
void Rebind(Enemy& enemy, const std::shared_ptr<Engine::Avatar>& avatar) {
    Engine::Animator* animator = enemy.GetAnimator();
    if (!animator) return;
    if (avatar) animator->SetAvatar(avatar);
    else animator->Rebind();
}
}  // namespace

void EnemySkin::ReskinEnemy(Enemy& enemy) {
    transform().SetLocalScale(enemy.transform().localScale());
    MoveBody(enemy);
    PickRandomMesh();
    HandOver(enemy);
    // The controller is swapped before the rebind below, so the binding is made with the one the
    // hostage keeps.
    if (enemy.IsHostage && MaleHostageOverrideController)
        if (Engine::Animator* animator = enemy.GetAnimator()) animator->SetController(MaleHostageOverrideController);
    ApplyHighlight(enemy);
    // Avatar is still read after Destroy, so the code relies on the removal being deferred.
    // Deactivating first takes the remains out of play at once.
    gameObject().SetActive(false);
    Engine::Destroy(&gameObject());

    Rebind(enemy, Avatar);
    if (!enemy.IsHostage) return;
    // The delayed call must not touch this skin, which is gone by then. It holds its own share of
    // the avatar and a reference that is checked again, since the enemy may have disappeared as
    // well.
    Engine::Ref<Enemy> hostage(&enemy);
    Core::GameScheduler::Schedule(
        0.1f,
        [hostage, avatar = Avatar] {
            if (Enemy* e = hostage.Get()) {
                Rebind(*e, avatar);
                e->PlayIdle();
            }
        },
        true);
}

void EnemySkin::MoveBody(Enemy& enemy) {
    Engine::Transform& target = enemy.transform();
    // A mesh inside the skeleton moves along with RoonBone; reparenting it here would tear it off
    // its bone.
    if (Engine::MeshRenderer* body = Renderer.Get(); body && !IsBelow(body->transform(), RoonBone.Get()))
        body->transform().SetParent(&target, false);
    // Passing false keeps the local pose, so a root one unit above the copy's origin ends up one
    // unit above the enemy's.
    if (Engine::Transform* root = RoonBone.Get()) root->SetParent(&target, false);
    Engine::Transform* extras = &target;
    if (enemy.IsHostage) {
        // The group has an identity local pose and unit scale, so the extras sit exactly where
        // they would directly under the enemy.
        Engine::GameObject* group = Engine::Runtime::Current().Scenes().CreateGameObject(HostageRenderersName);
        group->transform().SetParent(&target, false);
        group->transform().SetLocalPositionAndRotation({0, 0, 0}, Engine::Quaternion(1, 0, 0, 0));
        group->transform().SetLocalScale({1, 1, 1});
        group->SetLayer(enemy.gameObject().Layer());
        extras = &group->transform();
    }
    for (const auto& extra : ExtraRenderers)
        if (Engine::GameObject* object = extra.Get()) object->transform().SetParent(extras, false);
}

void EnemySkin::PickRandomMesh() {
    Engine::MeshRenderer* body = Renderer.Get();
    // An empty list must stop here, as there would be no valid index to draw.
    if (!body || RandomMeshes.empty()) return;
    const auto& pick = RandomMeshes[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(RandomMeshes.size())))];
    // Copies the look into the existing renderer instead of swapping renderers, so references to
    // the body mesh stay valid. Drawing an unset entry leaves the body as it was.
    if (const Engine::MeshRenderer* look = pick.Get()) {
        body->Primitive = look->Primitive;
        body->MeshFile = look->MeshFile;
        body->SharedMaterial = look->SharedMaterial;
        body->Tint = look->Tint;
    }
}

// Everything is overwritten without a check, so an anchor left unset in the skin clears the
// enemy's as well. Objects that MoveBody didn't bring over are destroyed with the copy if they
// still hang below it.
void EnemySkin::HandOver(Enemy& enemy) {
    enemy.BurnTargets = BurnTargets;
    enemy.DangerIndicatorOverlay = DangerIndicatorOverlay;
    enemy.DangerIndicatorCG = DangerIndicatorCG;
    enemy.Healthbar = Healthbar;
    enemy.ExplosionHitRigidbody = ExplosionHitRigidbody;
    enemy.HitShitAnchor = HitShitAnchor;
    enemy.HeadshotCollider = HeadshotCollider;
    enemy.HeadshotHeadBone = HeadshotHeadBone;
    enemy.HeadshotFXAnchor = HeadshotFXAnchor;
    // The headshot effect anchor also serves as the explosion anchor.
    enemy.ExplosionAnchor = HeadshotFXAnchor;
    enemy.KillCamera = KillCamera;
    enemy.KillShotFX = KillShotFX;
    enemy.KillShotFeedbacks = KillShotFeedbacks;
    enemy.KillBullet = KillBullet;
    enemy.BodyParts = BodyParts;
    enemy.Pistol = Pistol;
    enemy.ExplosionActiveObjects = ExplosiveActiveObjects;
}

void EnemySkin::ApplyHighlight(Enemy& enemy) const {
    if (!CustomHighlight) return;
    // The alpha of CustomHighlightColor is ignored and the glow takes its place: the field
    // defaults give a width of 4 and the colour (1, 1, 1, 0.3). EnemyOutlineHighlight::Prepare
    // reads width and glow once, so they become its easing targets only if set before it runs.
    if (auto* outline = enemy.gameObject().GetComponent<Engine::Outline>()) {
        outline->OutlineWidth = CustomHighlightOutline;
        outline->GlowColor = {CustomHighlightColor.r, CustomHighlightColor.g, CustomHighlightColor.b, CustomHighlightGlow};
    }
}

}  // namespace Classes::Impl::Gameplay
