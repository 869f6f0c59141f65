#pragma once
// Every character the player meets: armed enemies and hostages. A shot takes health; the hit
// that takes the last of it kills. Behaviour, effects and the hostage camera extend this class.
#include <optional>
#include <string>
#include <vector>

#include "core/CrossSessionValue.h"
#include "core/GameScheduler.h"
#include "core/TweenData.h"
#include "engine/Object.h"
#include "engine/anim/RootMotionReceiver.h"
#include "engine/render/Mesh.h"
#include "gameplay/EnemyAnimatorState.h"
#include "gameplay/EnemyDangerIndicator.h"
#include "gameplay/EnemyKillShot.h"
#include "gameplay/EnemyOutlineHighlight.h"
#include "gameplay/EnemyMode.h"
#include "gameplay/EnemyTapHelper.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Animator;
class Canvas;
class CanvasGroup;
class Collider;
class FeedbackPlayer;
class MeshRenderer;
class SkinnedMeshRenderer;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Enemy : public Maps::MapObject, public IWeaponHitReceiver, public Engine::RootMotionReceiver {
    RAILSHOT_TYPE(Enemy, "Classes.Impl.Gameplay.Enemy")

public:
    /// SawPlayer: the enemy starts by itself on seeing the player; TriggeredCollider: only a
    /// trigger volume or an action invoker starts it.
    enum class EnemyActionTrigger { SawPlayer = 0, TriggeredCollider = 1 };

    // ---- behaviour: authored ------------------------------------------------------------------
    EnemyActionTrigger ActionTrigger = EnemyActionTrigger::SawPlayer;
    /// What blocks the enemy's line of sight to the player's camera.
    int SeePlayerLayerMask = 0;
    /// Seconds between the start of the action and its animation.
    float ActionDelay = 0;
    bool ActionDelayRealtime = true;
    /// A suicide bomber: runs at the player and explodes next to it.
    bool IsExplosiveAction = false;
    float ExplosiveSpeedMlp = 2;
    float ExplosiveLookAheadDistance = 0;
    /// The bomber carries visible bombs and really explodes (else it only vanishes).
    bool ExplosiveShowBombs = true;
    float BodyRotationSpeed = 0;  // degrees per second
    bool CanRotate = true;
    float KickRadius = 2;
    bool Mirrorred = false;
    /// Overrides the move distance of movement states when above 0.
    float CustomTargetMoveDistance = 0;
    float AnimatorSpeed = 1;
    bool DisableRootMotion = false;
    /// The controller state played at rest.
    std::string IdleState;
    Engine::Ref<Engine::GameObject> Pistol;
    EnemyMode Mode = EnemyMode::Standard;
    /// Real seconds of aiming before the kill shot.
    float KillAimDuration = 2;
    float KillAimDurationMlp = 1;
    /// Follows the kill bullet; authored under one parent with it.
    Engine::Ref<Engine::VirtualCamera> KillCamera;
    std::string KillAnimatorTrigger;
    /// Real seconds from the decision to the shot.
    float KillShotDelay = 0;
    Engine::Ref<Engine::GameObject> KillShotFX;
    Engine::Ref<Engine::FeedbackPlayer> KillShotFeedbacks;
    Engine::Ref<Engine::GameObject> KillBullet;
    /// Flight time in seconds, or units per second with KillBulletSpeedBased.
    float KillBulletTime = 0.9f;
    bool KillBulletSpeedBased = false;
    float KillBulletRotation = 0;  // degrees per second about the bullet's up axis
    float KillBulletDelay = 0;
    float ExplosiveKillDistance = 0;
    Engine::Ref<Engine::GameObject> ExplosionTemplate;
    Engine::Ref<Engine::Transform> ExplosionAnchor;
    /// The bombs: hidden at start, shown when a bomber acts.
    std::vector<Engine::Ref<Engine::GameObject>> ExplosionActiveObjects;
    /// Hidden until the action starts or a trigger shows it.
    bool StartInvisible = false;
    /// Hidden outside its slow-motion phases (and the gap before each).
    bool SlowMoCulling = true;
    float HighlightSmooth = 0.6f;
    /// The danger indicator shows when less aim time than this remains.
    float DangerShowRemainingTime = 1.7f;
    Engine::Ref<Engine::Transform> DangerWorldAnchor;
    Engine::Ref<Engine::Canvas> DangerIndicatorOverlay;
    Engine::Ref<Engine::CanvasGroup> DangerIndicatorCG;
    float DangerIndicatorShowSmooth = 0;
    Core::TweenData DangerIndicatorShowScale{0.3f, Engine::Ease::OutBack};
    float DangerIndicatorHealthbarOffset = 0;
    std::string DangerIndicatorPistolSprite;
    std::string DangerIndicatorExplosiveSprite;
    float DangerIndicatorExplosiveStartDistance = 0;
    bool ShouldShowTapHelper = false;
    float TapHelperShowDelay = 0;
    float TapHelperShowSmooth = 0;
    Engine::Ref<Engine::CanvasGroup> TapHelperCanvas;

    // ---- behaviour: interface -----------------------------------------------------------------
    bool IsActionAnimationStarted() const { return isActionAnimationStarted; }
    /// Called by an EnemyAnimatorState when the controller enters its state.
    void OnEnemyStateEnter(const EnemyAnimatorState& state);
    /// The authored settings of the state last entered, or null.
    const EnemyAnimatorState::Settings* CurrentAnimatorState() const {
        return currentAnimatorState ? &*currentAnimatorState : nullptr;
    }
    /// Real time of the last state entry.
    float CurrentAnimationStateEnterTime() const { return currentAnimationStateEnterTime; }
    void PlayIdle();
    Engine::Animator* GetAnimator() const;

    bool IsPlayerAtGunPoint() const;
    /// Aim time left (real seconds); -1 when not at gun point.
    float TimeBeforeCanKillPlayer() const;
    bool CanKillPlayer() const;
    /// The kill shot: kill camera, shooting animation and the bullet flying at the camera.
    void KillPlayer();
    bool CanPauseKillBullet() const { return killShot.CanPause(*this); }
    bool IsKillBulletPaused() const { return killShot.IsPaused(); }
    void PauseKillBullet() { killShot.Pause(*this); }
    void ResumeKillBullet() { killShot.Resume(); }
    bool IsKillBulletMovementStarted() const { return killShot.IsMovementStarted(); }
    float KillBulletMovementStartTime() const { return killShot.MovementStartTime(); }
    /// Kill camera and bullet hidden, the shot's tweens and pending actions dropped.
    void HideKillShot() { killShot.Hide(*this); }
    /// The scene's camera brain follows the kill camera in real time, and back.
    static void PrepareCameraBrainForKillCamera() { EnemyKillShot::PrepareCameraBrain(); }
    static void RevertCameraBrainKillCameraSettings() { EnemyKillShot::RevertCameraBrain(); }

    /// Hidden by slow-motion culling now.
    bool IsCulled() const;
    /// Union of the bounds of the skinned meshes.
    Engine::Bounds GetBounds() const;
    /// The slow-motion phases (numbered from 1) whose enemy lists name this enemy.
    const std::vector<int>& SlowMoNumbers() const { return mySlowMoNumbers; }
    void Setup(Maps::MapLoadMode loadMode) override;
    void OnAnimatorMove(Engine::Animator& animator) override;
    bool InvokeMethod(std::string_view method) override;

    bool IsHostage = false;
    /// Health at set-up.
    int Health = 100;
    /// The head: a shot through it always counts as a headshot.
    Engine::Ref<Engine::Collider> HeadshotCollider;

    /// A weapon without damage kills with one hit.
    static constexpr float InstantKillDamage = 9999;

    float CurrentHealth() const { return currentHealth; }
    int MaxHealth() const { return maxHealth; }

    bool IsDead() const { return isDead; }
    bool IsActionStarted() const { return isActionStarted; }
    bool IsDancing() const { return isDancing; }
    bool IsHostageCameraEnabled() const { return hostageCameraEnabled; }
    /// The killing hit was a headshot.
    bool IsHeadshotKill() const { return headshotKill; }

    void StartAction();
    /// Shows or hides the enemy's renderers (a hidden enemy still takes part in the level).
    void SetVisible();
    void SetInvisible();
    bool IsVisible() const { return isVisible; }
    /// Stops and dances (the reaction of everyone to a killed hostage).
    void Dance();
    /// Dies at once without killing the player (a revive cancelled the kill).
    void PlayerKillCanceledDie();
    /// The camera showing this killed hostage is switched off.
    void DisableHostageCamera();
    /// Death: marks the enemy dead and announces the kill.
    void Die();

    /// Every enemy that is awake.
    static const std::vector<Enemy*>& Instances();
    static void EveryoneDance();
    /// When on, killing a hostage neither pauses the run nor fails the level.
    static Core::CrossSessionValue<bool>& PlayerCanKillHostage();
    /// The hostage whose camera started last.
    static Enemy* LatestKilledHostange();
    static void SetLatestKilledHostange(Enemy* hostage);

    bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                          const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) override;
    bool OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) override;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    bool isDead = false;
    bool isVisible = true;
    bool isActionStarted = false;
    bool isDancing = false;
    bool hostageCameraEnabled = false;
    bool headshotKill = false;
    float currentHealth = 0;
    int maxHealth = 0;

private:
    void UpdateVisibility();
    bool IsHead(const Engine::RaycastHit& hit) const;

    // ---- behaviour ----------------------------------------------------------------------------
    void VisitBehaviour(Engine::FieldVisitor& v);
    void PreparePistol();
    void HideExplosionObjects();
    void CollectRenderers();
    void CollectSlowMoNumbers();
    void UpdatePistol();
    void UpdateRotation();
    void CheckSeePlayer();
    bool SeesPlayer() const;
    void StartActionAnimation();
    void UpdateBomberExplosion();
    void DestroyDetachedObjects();
    bool IsPlayerDeathStarted() const;

    bool isActionAnimationStarted = false;
    Core::GameScheduler::Handle actionDealyedStart;
    std::optional<EnemyAnimatorState::Settings> currentAnimatorState;
    float currentAnimationStateEnterTime = 0;
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedRenderers;
    bool renderersCollected = false;
    std::vector<int> mySlowMoNumbers;
    Engine::Ref<Engine::Transform> pistolParent;
    Engine::Vector3 pistolLocalPosition{0, 0, 0};
    Engine::Quaternion pistolLocalRotation{1, 0, 0, 0};
    bool isExploded = false;
    EnemyKillShot killShot;
    EnemyDangerIndicator dangerIndicator;
    EnemyTapHelper tapHelper;
    EnemyOutlineHighlight outline;
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::Enemy::EnemyActionTrigger, "SawPlayer", "TriggeredCollider");
