#pragma once
// Every character the player meets: armed enemies and hostages. A shot takes health; the hit
// that takes the last of it kills. Behaviour, effects and the hostage camera extend this class.
#include <optional>
#include <string>
#include <vector>

#include "core/CrossSessionValue.h"
#include "core/GameScheduler.h"
#include "core/TweenData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/anim/RootMotionReceiver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "gameplay/EnemyAnimatorState.h"
#include "gameplay/EnemyBodyPart.h"
#include "gameplay/EnemyBurning.h"
#include "gameplay/EnemyDangerIndicator.h"
#include "gameplay/EnemyHealthData.h"
#include "gameplay/EnemyKillShot.h"
#include "gameplay/EnemyMask.h"
#include "gameplay/EnemyMode.h"
#include "gameplay/EnemyOutlineHighlight.h"
#include "gameplay/EnemyTapHelper.h"
#include "gameplay/GameLayers.h"
#include "gameplay/HostageModel.h"
#include "gameplay/IDoorHitReceiver.h"
#include "gameplay/IExplosionHitReceiver.h"
#include "gameplay/IInteractiveObjectHitReceiver.h"
#include "gameplay/IKickHitReceiver.h"
#include "gameplay/IWeaponArrowInjectable.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/maps/MapObject.h"
#include "ui/UIBlinker.h"

namespace Classes::Impl::UI::Shop {
class HostageShopItem;
}

namespace Engine {
class Animator;
class AudioClip;
class AudioSource;
class Canvas;
class CanvasGroup;
class Collider;
class FeedbackPlayer;
class MeshRenderer;
class Prefab;
class SkinnedMeshRenderer;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace Classes::Impl::Presentation {
class BloodEffect;
}

namespace Classes::Impl::UI {
class UIHealthBar;
}

namespace Classes::Impl::Gameplay {

class ExecutionData;

class Enemy : public Maps::MapObject,
              public IWeaponHitReceiver,
              public IDoorHitReceiver,
              public IKickHitReceiver,
              public IExplosionHitReceiver,
              public IInteractiveObjectHitReceiver,
              public IWeaponArrowInjectable,
              public Engine::RootMotionReceiver {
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
    /// Shown when the enemy is prepared for an execution.
    Engine::Ref<Engine::GameObject> ExecutionSword;
    bool ShouldShowTapHelper = false;
    float TapHelperShowDelay = 0;
    float TapHelperShowSmooth = 0;
    Engine::Ref<Engine::CanvasGroup> TapHelperCanvas;
    /// The enemy's own cosmetic skin (a template whose root carries an EnemySkin) and the parts
    /// of its body that a skin replaces.
    std::shared_ptr<Engine::Prefab> Reskin;
    std::vector<Engine::Ref<Engine::GameObject>> ReskinDestroyObjects;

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
    /// The skin this enemy takes when it is created: the shop's enemy look, else its own
    /// Reskin, else the map's; none for an enemy that an execution names or that has no parts
    /// of its own to replace.
    std::shared_ptr<Engine::Prefab> ChooseReskin() const;
    /// Whether any part of ReskinDestroyObjects is still there to be replaced by a skin.
    bool HasPartsToReplace() const;
    /// Dresses the enemy in a fresh copy of `skin` (a template whose root carries an EnemySkin).
    void PerformReskin(const Engine::Prefab& skin);
    bool IsReskinned() const { return isReskinned; }
    /// Skin root scale over the enemy's own root scale: the factor on a reskinned enemy's root
    /// motion.
    float ReskinnedRootMotionMlp() const { return reskinnedRootMotionMlp; }
    void Setup(Maps::MapLoadMode loadMode) override;
    void OnAnimatorMove(Engine::Animator& animator) override;
    bool InvokeMethod(std::string_view method) override;

    bool IsHostage = false;
    /// The head: a shot through it always counts as a headshot.
    Engine::Ref<Engine::Collider> HeadshotCollider;

    using MaskInfo = EnemyMaskInfo;
    // ---- damage: authored -------------------------------------------------------------------------
    EnemyHealthData HealthData;
    /// Pushes of a killing shot, door, kick (or thrown object) and explosion.
    float WeaponHitForce = 1000;
    float DoorHitForce = 1000;
    float KickHitForce = 1500;
    /// Horizontal reach of a kick from the kicker's foot.
    float KickMaxDistance = 1.1f;
    float ExplosionHitForce = 0;
    /// The body part pushed when the cause has no hit point (normally the hips or chest).
    Engine::Ref<Engine::Rigidbody> ExplosionHitRigidbody;
    float HitForceGlobalMlp = 1;
    Engine::ForceMode HitForceMode = Engine::ForceMode::Force;
    /// Blood of the killing hit and of the other hits.
    std::shared_ptr<Engine::Prefab> HitFirstBloodTemplate;
    std::shared_ptr<Engine::Prefab> HitAdditionalBloodTemplate;
    float HitBloodLifetime = 4;
    float HitBloodTimeScale = 0.8f;
    /// Blood effects per life: this many and one more.
    int HitBloodMaxInstances = 3;
    int HitBloodGroundMask = 1 << GameLayers::Buildings;
    std::vector<std::shared_ptr<Engine::AudioClip>> HitBloodSounds;
    Engine::Ref<Engine::AudioSource> HitBloodSource;
    bool RagdollInterpolation = true;
    /// The body moves from the layer "Enemy" to "EnemyDead" on death.
    bool ChangeLayerOnDeath = true;
    bool HasCustomFirstBloodRotation = false;
    Engine::Vector3 CustomFirstBloodRotation{0, 0, 0};
    /// The comic death effect.
    Engine::Ref<Engine::Transform> HitShitAnchor;
    std::shared_ptr<Engine::Prefab> HitShitBloodFXTemplate;
    /// Scaled to nothing by a headshot.
    Engine::Ref<Engine::Transform> HeadshotHeadBone;
    Engine::Ref<Engine::Transform> HeadshotFXAnchor;
    std::shared_ptr<Engine::Prefab> HeadshotFXTemplate;
    float HeadshotForceMlp = 1.5f;
    /// Hidden by a headshot (hair, hat).
    std::vector<Engine::Ref<Engine::GameObject>> HeadshotDisableObjects;
    /// Hide the body DestroyDelay game seconds after death.
    bool DestroyAfterDeath = true;
    float DestroyDelay = 7;
    bool DoorInvincible = false;
    /// Damage-number template shown at the head.
    std::shared_ptr<Engine::Prefab> HeadshotDN;
    /// Bones a killing shot can cut off.
    std::vector<Engine::HumanBodyBones> DismemberBoneTypes;
    std::vector<MaskInfo> Masks;
    std::string CurrentMaskName = MaskInfo::NoMask;
    std::vector<EnemyBodyPart> BodyParts;
    /// Health the fire takes per second, how long a fire lasts (real seconds), the mesh-fire
    /// effect and the objects (with meshes) it wraps.
    int BurnDamangePerSecond = 0;
    float BurnLifetime = 0;
    std::shared_ptr<Engine::Prefab> BurnFXTemplate;
    std::vector<Engine::Ref<Engine::GameObject>> BurnTargets;
    /// The bar above an enemy of a stronger health tier.
    Engine::Ref<UI::UIHealthBar> Healthbar;

    // ---- damage: interface --------------------------------------------------------------------------
    /// Raised on death, before the game hears of the kill.
    Engine::Event<Enemy*> OnDeath;

    /// Colour of the door's damage number.
    static constexpr Engine::Color DoorDamageNumberColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr const char* DoorDamageNumberText = "BOOM!";
    /// The controller's execution state and the clip slot an execution's enemy animation fills.
    static constexpr const char* ExecutionState = "Execution";
    static constexpr const char* ExecutionEnemyClipSlot = "Execution2_PlayerB";

    /// Current and maximum health from the health generator.
    void ResetHealth();
    bool IsDeadWithHeadshot() const { return headshotKill; }
    /// Real time of death.
    float DeadTime() const { return deadTime; }
    /// What caused the death (a Weapon, Door, Explosion, kick, InteractiveObject, the Player, or
    /// the enemy itself); null
    /// while alive or when it is gone.
    Engine::Object* HitSource() const { return hitSource.Get(); }
    /// The name of the body's part that took the killing push ("Head", "Spine"...); empty while
    /// alive or when the death pushed no part.
    const std::string& KilledBodyPart() const { return killedBodyPart; }
    /// Blood effects counted in this life.
    int HitBloodInstances() const { return currentHitBloodInstances; }
    /// The bone transforms of DismemberBoneTypes.
    std::vector<Engine::Transform*> DismemberBones() const;
    /// The chosen mask, or null.
    const MaskInfo* CurrentMaskInfo() const;
    /// "NONE" followed by the names of all masks.
    std::vector<std::string> GetMasksNames() const { return MaskInfo::Names(Masks); }

    /// A blood effect, or null when none is allowed or there is no template.
    Presentation::BloodEffect* PlayBloodFX(Engine::Vector3 position, Engine::Vector3 direction, bool isDeathHit,
                                           const Engine::Prefab* customTemplate, float scaleMlp);
    /// Dismembers the body part whose piece is `object`, if any.
    void DismemberBodyPart(const Engine::GameObject& object);
    /// The ragdoll on (bodies simulated, controller off) or off.
    void SetRagdollEnabled(bool on, bool zeroVelocity);
    void ResetBodyParts(bool zeroVelocity);
    /// Dies keeping the running animation (an execution).
    void DieFromExecution();
    // Executions: the enemy waits frozen in the first pose of its execution animation.
    /// Some execution entry of the loaded map names this enemy.
    bool CheckExecutionEntiries() const;
    void PrepareForExecution(std::shared_ptr<ExecutionData> data);
    void StartExecution();
    bool IsGoingToBeExecuted() const { return isGoingToBeExecuted; }
    /// Sets the enemy on fire for BurnLifetime real seconds (ignored while it burns).
    void StartBurning() { burning.Start(*this); }
    bool IsBurning() const { return burning.IsBurning(); }
    /// Real time the fire last started.
    float BurnStartTime() const { return burning.StartTime(); }
    /// A health bar is set, the health is not of the default tier and it is no hostage.
    bool CanShowHealthbar() const;

    void OnDoorHit(Door& door, Engine::Rigidbody* attachedRigidbody, Engine::Vector3 point,
                   Engine::Vector3 normal) override;
    void OnKickHit(IKick& kick) override;
    /// Killed by a blast (never a hostage), pushed away from its centre; it starts to burn.
    void OnExplosion(Explosion& explosion) override;
    /// Knocked down by a flying loose object (hostages too).
    void OnInteractiveObjectCollision(InteractiveObject& object, const Engine::Collision* collision) override;
    /// Leaves the bolt in the hit body part; the first bolt after death is the active one.
    bool InjectArrow(Weapon& weapon, WeaponArrow& arrow, const Engine::RaycastHit& hit) override;

    // ---- hostage: authored ----------------------------------------------------------------------------
    /// The overhead camera shown after the hostage dies.
    Engine::Ref<Engine::VirtualCamera> HostageCamera;
    /// Real seconds from the death to the camera switch.
    float HostageCameraStartDelay = 0;
    UI::UIBlinker::BlinkInfo HostageCameraSwitchBlink;
    /// Height of the camera above the top of the hostage's renderers.
    float HostageCameraStartYOffset = 0;
    float HostageCameraMoveSpeed = 0;
    float HostageCameraMoveDist = 0;
    float HostageCaemraDutchSpeed = 0;
    float HostageCameraXZSmooth = 0.2f;
    float HostageConnectedEnemyCheckRadius = 2;
    /// What the camera follows; the object "HEAD" below the hostage when unset.
    Engine::Ref<Engine::GameObject> HostageCameraFollowRenderer;
    /// The objects of the hostage's looks.
    Gameplay::HostageModels HstModels;

    // ---- hostage: interface ---------------------------------------------------------------------------
    static constexpr const char* HostageFollowObjectName = "HEAD";
    static constexpr const char* SaveTrigger = "Save";
    static constexpr const char* HostageRenderersName = "Renderers";
    static constexpr float HostageLookReapplyDelay = 1;
    using HostageModel = Gameplay::HostageModel;

    /// Gives `instance` the look of a shop hostage item: the parts it names are shown, all
    /// others hidden, and named parts take the item's materials.
    static void ApplyHostageSkin(const UI::Shop::HostageShopItem& item, Engine::GameObject& instance,
                                 Gameplay::HostageModels& models);
    /// The look's parts of `instance`: the "HEAD" object, then every direct child of
    /// "Renderers", into the female model's objects (the list every look uses).
    static void FillHostageObjects(Engine::GameObject& instance, Gameplay::HostageModels& models);

    /// The captor found on the first frame, or null.
    Enemy* HostageConnectedEnemy() const { return hostageConnectedEnemy.Get(); }
    bool IsHostageConnectedEnemyVisibleOrNull() const;
    bool IsHostageSaved() const { return isHostageSaved; }
    float HostageCameraStartY() const { return hostageCameraStartY; }


    /// A weapon without damage kills with one hit.
    static constexpr float InstantKillDamage = 9999;

    float CurrentHealth() const { return currentHealth; }
    int MaxHealth() const { return maxHealth; }

    bool IsDead() const { return isDead; }
    bool IsActionStarted() const { return isActionStarted; }
    bool IsDancing() const { return isDancing; }
    /// The hostage camera exists and is enabled.
    bool IsHostageCameraEnabled() const;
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
    bool headshotKill = false;
    std::string killedBodyPart;
    float currentHealth = 0;
    int maxHealth = 0;

private:
    void UpdateVisibility();
    bool IsHead(const Engine::RaycastHit& hit) const;

    // ---- damage -------------------------------------------------------------------------------------
    void VisitDamage(Engine::FieldVisitor& v);
    /// Every cause of death ends here, once, on a live enemy.
    void DieInternal(Engine::Rigidbody* body, Engine::Vector3 push, Engine::Vector3 pushPoint, Engine::Object* source,
                     bool keepAnimator);
    /// Death by a door, kick or thrown object: killing-hit blood, a push on `body` at its position.
    void DieFromImpact(Engine::Rigidbody* body, Engine::Vector3 push, Engine::Vector3 bloodDirection,
                       Engine::Object* source);
    /// The killing blood of a door or thrown object: the facing turned by a random angle.
    Engine::Vector3 DoorBloodDirection() const;
    bool IsPistolHit(const Engine::RaycastHit& hit) const;
    bool IsBodyPartHit(const Engine::RaycastHit& hit) const;
    void PlayShotBlood(const Weapon& weapon, const Engine::RaycastHit& hit, bool isDeathHit);
    void SetupBlood(Presentation::BloodEffect& blood, bool decalOptimisation) const;
    void PlayBloodSound(bool isDeathHit);
    void PlayHeadshotEffects(Engine::Object* source);
    void CutOffHitBone(const Engine::RaycastHit& hit);
    void PlayComicDeathEffect();
    void DropPistol();
    void DismemberBodyParts();
    void HideLater();
    void PrepareDamage();
    void UpdateBodyParts();
    Engine::Vector3 HeadPosition() const;
    void UpdateHealthbar();
    void UpdateBurning();

    float deadTime = 0;
    Engine::Ref<Engine::Object> hitSource;
    bool isGoingToBeExecuted = false;
    bool isReskinned = false;
    float reskinnedRootMotionMlp = 1;
    std::shared_ptr<ExecutionData> executionData;
    int currentHitBloodInstances = 0;
    float defaultBloodVolume = 1;
    Engine::Vector3 headBoneDefaultScale{1, 1, 1};
    int currentMaskIndex = -1;
    bool isActiveArrowInjected = false;
    Core::GameScheduler::Handle hideAfterDeath;
    EnemyBurning burning;

    // ---- hostage ------------------------------------------------------------------------------------
    void VisitHostage(Engine::FieldVisitor& v);
    void DeactivateHostageBelowMinLevel();
    void PrepareHostage();
    void FindHostageCaptor();
    /// The shop's selected hostage look, when the shop has one.
    void ApplySelectedHostageLook();
    void OnSlowMotionWillOut();
    void StartHostageCamera();
    void PlaceHostageCamera();

    Engine::Ref<Enemy> hostageConnectedEnemy;
    float hostageCameraStartY = 0;
    bool isHostageSaved = false;
    bool hostageSubscribed = false;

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
    /// The bomber's blast at its explosion anchor.
    void SpawnBomberExplosion();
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
