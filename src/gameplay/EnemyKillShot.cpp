/*
 * Stages the shot with which an enemy kills the player. Prepare records the bullet's resting pose
 * and must run before KillPlayer, which turns on the kill camera, schedules Shoot and builds the
 * flight sequence. In that sequence StartMovement releases the bullet, Spin and Follow run on the
 * updates of its movement, and Land hides it. Pause and Resume act on the sequence, and Hide ends
 * it early. Bullet and camera leave the enemy's hierarchy on the way, so DestroyDetached has to
 * clean them up.
 */
#include "gameplay/EnemyKillShot.h"

#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/DifficultyBalancing.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {
namespace {
/// Aims at or below this length are never scaled by the difficulty tier.
constexpr float UnscaledAimLimit = 2.4f;

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

/// Where the bullet flies: the main camera, else the player's camera.
bool ShotTarget(Engine::Vector3& target) {
    if (Engine::Camera* main = Engine::Camera::main()) {
        target = main->transform().position();
        return true;
    }
    if (!Player::IsExist()) return false;
    Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get();
    if (!camera) return false;
    target = camera->transform().position();
    return true;
}

// Applies the turn from the current up axis to the direction on top of the present rotation, so
// the object's up axis ends up along the flight path.
void PointUpAlong(Engine::Transform& t, Engine::Vector3 direction) {
    t.SetRotation(Engine::Rotation::FromToRotation(t.up(), direction) * t.rotation());
}
}  // namespace

void EnemyKillShot::Prepare(Enemy& enemy) {
    Engine::GameObject* bullet = enemy.KillBullet.Get();
    if (!bullet || enemy.IsHostage) return;
    // Tells Hide that the animator's update mode was looked at here and may be written back.
    prepared = true;
    // Changes the enemy's own field, so a second Prepare would scale it again. With a multiplier
    // of 0.5 an aim of 3 s becomes 1.5 s, while one of 2 s stays as it is; the limit is tested
    // before scaling, not after.
    if (enemy.KillAimDuration > UnscaledAimLimit && DifficultyBalancing::IsExist())
        enemy.KillAimDuration *= DifficultyBalancing::Instance()->CurrentTier().EnemyAimTimeMlp;
    if (Engine::Animator* animator = enemy.GetAnimator()) defaultUpdateMode = animator->UpdateMode;
    bulletParent = bullet->transform().parent();
    bulletLocalPosition = bullet->transform().localPosition();
    bulletLocalRotation = bullet->transform().localRotation();
    bulletRenderer = bullet->GetComponentInChildren<Engine::MeshRenderer>(true);
    bullet->SetActive(false);
    for (const auto& bomb : enemy.ExplosionActiveObjects) SetActive(bomb, false);
}

bool EnemyKillShot::CanShoot(const Enemy& enemy) const {
    return enemy.KillBullet && enemy.KillCamera && !enemy.IsHostage;
}

void EnemyKillShot::KillPlayer(Enemy& enemy) {
    if (!CanShoot(enemy)) return;
    Engine::VirtualCamera* camera = enemy.KillCamera.Get();
    Engine::GameObject* bullet = enemy.KillBullet.Get();
    camera->gameObject().SetActive(true);
    camera->SetEnabled(true);
    camera->PreviousStateIsValid = false;
    // Taken out of the enemy's hierarchy so that the enemy's movement does not carry it along;
    // during the flight Follow sets its position.
    Maps::MapSessionObject::DetachIntoWorld(camera->gameObject());
    bullet->SetActive(false);

    Engine::Ref<Enemy> self(&enemy);
    // A job of its own outside the flight sequence: Pause does not hold it, and Hide has to cancel
    // it separately.
    pendingShot = Core::GameScheduler::Schedule(
        enemy.KillShotDelay,
        [self, this] {
            if (Enemy* e = self.Get()) Shoot(*e);
        },
        true);
    PrepareCameraBrain();

    Engine::Vector3 target;
    // Shoot is already scheduled at this point, so without a target the enemy still fires and just
    // the bullet's flight is left out.
    if (!ShotTarget(target)) return;
    Engine::Transform& t = bullet->transform();
    bulletDirection = Engine::Vec::Normalized(target - t.position());
    // The resting pose goes in first, because it would overwrite the rotation that PointUpAlong
    // sets.
    t.SetLocalPositionAndRotation(bulletLocalPosition, bulletLocalRotation);
    PointUpAlong(t, bulletDirection);
    // The flight ends BulletStopShort before the target on the same line: with a target 10 units
    // away and a stop of 1, the bullet travels 9.
    const Engine::Vector3 end = target - bulletDirection * BulletStopShort;
    float duration = enemy.KillBulletTime;
    // KillBulletTime has two meanings: seconds of flight, or, when speed based, units per second.
    // At 4, a path of 12 units then takes 3 s. Zero or less gives a duration of 0 instead of a
    // division by zero.
    if (enemy.KillBulletSpeedBased)
        duration = enemy.KillBulletTime > 0 ? Engine::Vec::Distance(t.position(), end) / enemy.KillBulletTime : 0;

    auto& tweens = Engine::Runtime::Current().Tweens();
    Engine::Ref<Engine::GameObject> bulletRef(bullet);
    Engine::TweenHandle move = tweens
                                   .To([bulletRef] { return bulletRef ? bulletRef->transform().position() : Engine::Vector3(0); },
                                       [bulletRef](Engine::Vector3 p) {
                                           if (bulletRef) bulletRef->transform().SetPosition(p);
                                       },
                                       end, duration)
                                   .SetEase(Engine::Ease::Linear)
                                   .OnUpdate([self, this] {
                                       if (Enemy* e = self.Get()) {
                                           Spin(*e);
                                           Follow(*e);
                                       }
                                   });
    // The wait includes the shot delay because the sequence starts now, together with the Shoot
    // job. With a shot delay of 0.2 s and a bullet delay of 0.3 s, the enemy fires at 0.2 s and
    // the bullet leaves at 0.5 s.
    flight = tweens.Sequence()
                 .AppendInterval(enemy.KillBulletDelay + enemy.KillShotDelay)
                 .AppendCallback([self, this] {
                     if (Enemy* e = self.Get()) StartMovement(*e);
                 })
                 .Append(move)
                 .OnComplete([self, this] {
                     if (Enemy* e = self.Get()) Land(*e);
                 })
                 .SetUpdate(true)
                 .SetTarget(&enemy);
}

void EnemyKillShot::Shoot(Enemy& enemy) {
    pendingShot.reset();
    if (Engine::Animator* animator = enemy.GetAnimator()) {
        if (!enemy.KillAnimatorTrigger.empty()) animator->SetTrigger(enemy.KillAnimatorTrigger);
        // Lets the firing animation run at full speed while game time is slowed; Hide writes the
        // recorded mode back.
        animator->UpdateMode = Engine::AnimatorUpdateMode::UnscaledTime;
    }
    SetActive(enemy.KillShotFX, true);
    if (Engine::FeedbackPlayer* feedbacks = enemy.KillShotFeedbacks.Get()) feedbacks->Play();
}

// The bullet is detached before the camera offset is measured, and shown last, when its direction
// is set. From here on movementStarted lets Follow move the camera and CanPause agree to a pause.
void EnemyKillShot::StartMovement(Enemy& enemy) {
    Engine::GameObject* bullet = enemy.KillBullet.Get();
    if (!bullet) return;
    Maps::MapSessionObject::DetachIntoWorld(*bullet);
    PointUpAlong(bullet->transform(), bulletDirection);
    movementStarted = true;
    movementStartTime = Engine::Time::realtimeSinceStartup();
    if (Engine::VirtualCamera* camera = enemy.KillCamera.Get())
        cameraOffset = camera->transform().position() - bullet->transform().position();
    bullet->SetActive(true);
}

void EnemyKillShot::Follow(const Enemy& enemy) {
    Engine::VirtualCamera* camera = enemy.KillCamera.Get();
    Engine::GameObject* bullet = enemy.KillBullet.Get();
    if (paused || !camera || !bullet || !movementStarted) return;
    // Keeps the distance measured at the start: with an offset of (0, 1, -2) and the bullet at (5,
    // 1, 0), the camera goes to (5, 2, -2).
    camera->transform().SetPosition(bullet->transform().position() + cameraOffset);
}

void EnemyKillShot::Spin(const Enemy& enemy) {
    if (paused) return;
    Engine::MeshRenderer* renderer = bulletRenderer.Get();
    if (!renderer) return;
    // KillBulletRotation is an amount per real second: 360 over a 0.05 s frame turns the mesh by
    // 18. The y axis is the one PointUpAlong lines up with the flight when the mesh is not turned
    // against the bullet.
    renderer->transform().Rotate({0, enemy.KillBulletRotation * Engine::Time::unscaledDeltaTime(), 0}, false);
}

// The kill camera stays on after the hit; Hide is what switches it off.
void EnemyKillShot::Land(Enemy& enemy) {
    SetActive(enemy.KillShotFX, false);
    SetActive(enemy.KillBullet, false);
}

bool EnemyKillShot::CanPause(const Enemy& enemy) const { return enemy.KillBullet && movementStarted; }

// Besides stopping the flight, this removes the camera's shaker and sets its noise to zero so that
// neither moves the held view.
void EnemyKillShot::Pause(Enemy& enemy) {
    flight.Pause();
    paused = true;
    SetActive(enemy.KillShotFX, false);
    Engine::VirtualCamera* camera = enemy.KillCamera.Get();
    if (!camera) return;
    if (auto* shaker = camera->gameObject().GetComponent<Engine::CameraShaker>()) Engine::Destroy(shaker);
    camera->Noise.AmplitudeGain = 0;
    camera->Noise.FrequencyGain = 0;
}

// Continues the flight from where it stopped; the shot effect and the camera shake that Pause took
// away do not come back.
void EnemyKillShot::Resume() {
    flight.Play();
    paused = false;
}

// Kills the flight and the pending shot first, since their callbacks could otherwise show the
// bullet or the shot effect again after they are hidden here.
void EnemyKillShot::Hide(Enemy& enemy) {
    flight.Kill();
    Core::GameScheduler::Cancel(pendingShot);
    paused = false;
    SetActive(enemy.KillShotFX, false);
    SetActive(enemy.KillBullet, false);
    if (Engine::VirtualCamera* camera = enemy.KillCamera.Get()) camera->gameObject().SetActive(false);
    // Without Prepare no update mode was recorded, so the animator is left alone.
    if (!prepared) return;
    if (Engine::Animator* animator = enemy.GetAnimator()) animator->UpdateMode = defaultUpdateMode;
}

// Destroys just the objects that have no parent; a bullet or camera still attached belongs to its
// parent's hierarchy and goes with it.
void EnemyKillShot::DestroyDetached(Enemy& enemy) {
    if (Engine::GameObject* bullet = enemy.KillBullet.Get(); bullet && !bullet->transform().parent())
        Engine::Destroy(bullet);
    if (Engine::VirtualCamera* camera = enemy.KillCamera.Get(); camera && !camera->transform().parent())
        Engine::Destroy(&camera->gameObject());
}

// Makes the camera brain ignore the time scale, so the kill camera keeps moving while the game is
// slowed. The setting lasts until RevertCameraBrain is called.
void EnemyKillShot::PrepareCameraBrain() {
    Engine::CameraBrain* brain = Engine::FindObjectOfType<Engine::CameraBrain>();
    if (!brain) return;
    brain->UpdateMethod = Engine::BrainUpdateMethod::SmartUpdate;
    brain->IgnoreTimeScale = true;
}

// Writes fixed values and not those found by PrepareCameraBrain, so a brain that was set up
// differently ends on LateUpdate too. Hide does not touch the brain, which makes this a separate
// call.
void EnemyKillShot::RevertCameraBrain() {
    Engine::CameraBrain* brain = Engine::FindObjectOfType<Engine::CameraBrain>();
    if (!brain) return;
    brain->UpdateMethod = Engine::BrainUpdateMethod::LateUpdate;
    brain->IgnoreTimeScale = false;
}

}  // namespace Classes::Impl::Gameplay
