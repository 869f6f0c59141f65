#pragma once
// The kill shot of an enemy: the kill camera cutting in, the shooting animation after the shot
// delay, and the visible bullet flying at the camera on the real-time clock, spinning as it
// goes. The enemy owns one; the authored parts (bullet, camera, effect, times) are the enemy's.
#include "core/GameScheduler.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyKillShot {
public:
    /// The bullet is put back this far before the camera it flies at.
    static constexpr float BulletStopShort = 0.2f;

    /// First frame: scales long aims by the difficulty tier, remembers the bullet's pose and hides
    /// the bullet and the bombs.
    void Prepare(Enemy& enemy);
    bool CanShoot(const Enemy& enemy) const;
    void KillPlayer(Enemy& enemy);
    bool CanPause(const Enemy& enemy) const;
    void Pause(Enemy& enemy);
    void Resume();
    /// Drops the shot: tweens and the pending shot stop, the bullet, effect and camera hide.
    void Hide(Enemy& enemy);
    /// Destroys the bullet and the kill camera when they were detached into the world.
    void DestroyDetached(Enemy& enemy);

    bool IsPaused() const { return paused; }
    bool IsMovementStarted() const { return movementStarted; }
    float MovementStartTime() const { return movementStartTime; }
    Engine::Vector3 Direction() const { return bulletDirection; }

    static void PrepareCameraBrain();
    static void RevertCameraBrain();

private:
    void Shoot(Enemy& enemy);
    void StartMovement(Enemy& enemy);
    void Spin(const Enemy& enemy);
    /// The kill camera keeps its offset from the flying bullet.
    void Follow(const Enemy& enemy);
    void Land(Enemy& enemy);

    bool prepared = false;
    Engine::AnimatorUpdateMode defaultUpdateMode = Engine::AnimatorUpdateMode::Normal;
    Engine::Ref<Engine::Transform> bulletParent;
    Engine::Vector3 bulletLocalPosition{0, 0, 0};
    Engine::Quaternion bulletLocalRotation{1, 0, 0, 0};
    Engine::Ref<Engine::MeshRenderer> bulletRenderer;
    Engine::Vector3 bulletDirection{0, 0, 1};
    Engine::TweenHandle flight;
    Core::GameScheduler::Handle pendingShot;
    bool movementStarted = false;
    Engine::Vector3 cameraOffset{0, 0, 0};  // kill camera minus bullet, in the world
    float movementStartTime = 0;
    bool paused = false;
};

}  // namespace Classes::Impl::Gameplay
