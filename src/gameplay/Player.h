#pragma once
// The player character: a kinematic character motor, a camera pivot carrying the virtual
// camera and the head bobber, the held weapon and the death. Every frame it takes a recorded
// frame from the active controller (playback of a run, or the live recording controller), lets
// the controller apply it after all updates and carries out the events that fell due. A map
// object with a fixed identifier; each loaded map brings its own player.
#include <optional>
#include <span>
#include <string>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"
#include "engine/physics/ICharacterController.h"
#include "gameplay/CameraBobberParams.h"
#include "gameplay/IPlayerExecutionEvents.h"
#include "gameplay/PlayerExecution.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RecordFrame.h"
#include "gameplay/WeaponType.h"
#include "gameplay/maps/IMapObject.h"
#include "ui/UIBlinker.h"

namespace Engine {
class AudioSource;
class FeedbackPlayer;
class Prefab;
class KinematicCharacterMotor;
class ParticleSystem;
class VirtualCamera;
class Transform;
struct RaycastHit;
}  // namespace Engine

namespace Classes::Impl::Presentation {
class Room;
}

namespace Classes::Impl::Gameplay {

class CameraBobber;
class Enemy;
class ExecutionData;
class ExecutionEntry;
class PlayerPlaybackController;
class PlayerRealtimeController;
class Weapon;
class IWeaponHitReceiver;
struct CameraNoiseParams;
struct DoorBakedMotion;

class Player final : public Core::SingletonBehaviour<Player>,
                     public Maps::IMapObject,
                     public Engine::ICharacterController,
                     public IPlayerExecutionEvents {
    RAILSHOT_TYPE(Player, "Classes.Impl.Gameplay.Player")

public:
    static constexpr const char* PlayerGuid = "DEA8EA97-07A2-4E9A-852C-951A95835580";
    /// The physics layer that triggers recognise the player by.
    static constexpr const char* LayerName = "Player";
    /// Real seconds after the level finished before the weapon hides and the bobbing fades.
    static constexpr float FinishedSettleTime = 0.5f;
    static constexpr float NoiseSmoothTime = 0.2f;
    static constexpr float GroundProbeRadius = 0.3f;
    static constexpr float GroundProbeHeight = 0.7f;
    static constexpr float GroundProbeDistance = 99;
    /// The secondary mouse button (the desktop backend's key name for it).
    static constexpr const char* SwitchWeaponKey = "Mouse1";
    /// The remote value choosing how kicks with a baked door motion are made ("dflt": at once,
    /// else through the swipe prompt).
    static constexpr const char* KickVariantKey = "ab_kick";
    /// The medium-impact pulse of picking a weapon up.
    static constexpr float PickupPulseTime = 0.04f;
    static constexpr float PickupPulseStrength = 0.6f;

    // Authored.
    Engine::Vector3 WeaponLocalPosition{0, 0, 0};
    bool HasStartWeapon = true;
    bool SwitchWeaponInputEnabled = false;
    Engine::Ref<Engine::Transform> CameraPivot;
    Engine::Ref<Gameplay::CameraBobber> CameraBobber;
    Engine::Ref<Engine::VirtualCamera> VirtualCamera;
    /// Where new weapons are placed (under the camera pivot, so they follow the look); the
    /// player itself when not set.
    Engine::Ref<Engine::Transform> WeaponAnchor;
    /// When false, enemies never start the death sequence.
    bool CanDeath = true;
    /// The full-body character of executions, and the blinks that hide the cuts to it and back.
    std::shared_ptr<Engine::Prefab> ExecutionCharacterTemplate;
    UI::UIBlinker::BlinkInfo ExecutionInBlink;
    UI::UIBlinker::BlinkInfo ExecutionOutBlink;
    /// Played when the killing bullet hits.
    Engine::Ref<Engine::FeedbackPlayer> DeathBulletFeedbacks;
    float DeathEnableFPSCamBulletDist = 1.3f;
    Core::TweenData DeathFallTween{0.6f, Engine::Ease::OutBounce};
    float DeathFallYGroundOffset = 0.3f;
    float ReviveMinDelay = 0.2f;
    PlayerControllerType ControllerType = PlayerControllerType::Playback;
    /// The idle effect at level start, its loop sound and its end sound; each may be absent.
    Engine::Ref<Engine::ParticleSystem> PissingFX;
    Engine::Ref<Engine::AudioSource> PissingSfx;
    Engine::Ref<Engine::AudioSource> PissingFinisedSfx;
    /// Real seconds after play starts during which the idle effect keeps going.
    float PissingFinishDelay = 0;
    bool IsScriptedPissing = false;
    /// Layers the motor collides with (bit per layer).
    int MotorLayers = -1;

    const std::string& Guid() const override;
    void OnMapLoaded(Maps::MapLoadMode loadMode) override;

    PlayerController* Controller() const;
    PlayerPlaybackController* PlaybackController() const;
    PlayerRealtimeController* RealtimeController() const;
    Engine::KinematicCharacterMotor* CharacterMotor() const;

    /// Takes this frame's recorded frame from the active controller.
    void FetchFrame();
    const std::optional<RecordFrame>& CurrentFrame() const { return currentFrame; }
    /// Carries out recorded events in order (the player's part of each event).
    void ProcessEvents(std::span<const RecordEvent> events);

    Weapon* GetWeapon() const;
    /// Replaces the held weapon by the template of `type` from the world's weapon templates.
    void SetWeapon(WeaponType type, bool playShowAnimation);
    /// Replaces the held weapon by a new copy of `weaponTemplate`.
    void SetWeapon(Weapon* weaponTemplate, bool playShowAnimation);
    /// The next template of the world's list, or the shotgun.
    void NextWeapon();
    static void DeclareTuning(Core::CVarDeclarations<Player>& d) {
        d.Variable("SwitchWeaponInputEnabled", &Player::SwitchWeaponInputEnabled)
            .Variable("CanDeath", &Player::CanDeath)
            .Button("NextWeapon", &Player::NextWeapon);
    }
    void DestroyWeapon();
    static WeaponType StoredWeaponType();

    void SetCameraNoiseParams(const CameraNoiseParams& noise);
    float TargetNoiseAmp() const { return targetNoiseAmp; }
    float TargetNoiseFreq() const { return targetNoiseFreq; }
    const std::optional<CameraBobberParams>& BobberParams() const { return bobberParams; }
    /// The sphere probe below the player (rooms and the fall after death).
    Engine::RaycastHit GroundRaycast(bool& hasHit) const;
    /// The room under the player; kept while the probe hits nothing.
    Presentation::Room* CurrentRoom() const;

    /// Forces the idle effect on.
    void StartScriptedPissing() { IsScriptedPissing = true; }
    /// Ends the idle effect of this level for good (unless it is forced on).
    void StopPissing() { pissingStopped = true; }
    /// Whether the idle effect should run now (the effect follows within the frame).
    bool ShouldIdleEffectRun() const;

    /// Immediate death (an explosion, a failed execution); ignored while recording.
    void Die(Enemy* killer);
    bool IsDeathStarted() const { return deathStarted; }
    bool IsDeathFPSCameraEnabled() const { return deathFPSCameraEnabled; }
    /// The killing bullet has hit the player.
    bool IsDeathBulletHit() const { return deathBulletHit; }
    float DeathStartTime() const { return deathStartTime; }
    Enemy* Killer() const;
    /// A revive may be offered in this death (a rewarded video was ready when it started).
    bool CanRevive() const { return canRevive; }
    // Executions: the run holds while the execution character plays against the enemy.
    bool IsExecuting() const { return execution.IsExecuting(); }
    void StartExecution(Enemy* enemy, std::shared_ptr<ExecutionData> data, ExecutionEntry* entry);
    /// The blow `hitNumber` succeeded (its target was tapped in time).
    void OnExecutionHitSuccess(int hitNumber) { execution.OnHitSuccess(hitNumber); }
    void OnExecutionSlowMoIn(int hitNumber) override { execution.OnSlowMoIn(*this, hitNumber); }
    void OnExecutionHit(int hitNumber) override { execution.OnHit(hitNumber); }
    void OnExecutionPossibleFail(int hitNumber) override { execution.OnPossibleFail(*this, hitNumber); }
    void OnExecutionEnemyDie() override { execution.OnEnemyDie(); }
    void OnExecutionFinished() override { execution.OnFinished(*this); }
    Enemy* CurrentExecutionEnemy() const { return execution.CurrentEnemy(); }
    const std::shared_ptr<ExecutionData>& CurrentExecutionData() const { return execution.CurrentData(); }
    ExecutionEntry* CurrentExecutionEntry() const { return execution.CurrentEntry(); }
    Engine::GameObject* CurrentExecutionCharacter() const { return execution.CurrentCharacter(); }
    int PrevExecutionHitNumber() const { return execution.PrevHitNumber(); }
    int PrevExecutionSuccessHitNumber() const { return execution.PrevSuccessHitNumber(); }

    int HeadshotsCount() const { return headshotsCount; }
    int KillCount() const { return killCount; }
    int FireCount() const { return fireCount; }
    int FireHitsCount() const { return fireHitsCount; }

    // The motor's character controller.
    void UpdateRotation(Engine::Quaternion& rotation, float deltaTime) override;
    void UpdateVelocity(Engine::Vector3& velocity, float deltaTime) override;
    bool IsColliderValidForCollisions(Engine::Collider& collider) override;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    PlayerExecution execution;
    // The controllers below the player, found once: they are asked for many times a frame.
    mutable Engine::Ref<PlayerPlaybackController> playbackController;
    mutable Engine::Ref<PlayerRealtimeController> realtimeController;
    void SetupControllers();
    void InitWeapon();
    void UpdateMotor();
    void EnableActiveController();
    void UpdateRoom();
    void UpdateWeaponInput();
    void UpdateIdleEffect();
    void StartIdleEffect();
    void EndIdleEffect();
    void UpdateCamera();
    void UpdateNoise();
    void ResetDeath();
    void UpdateDeath();
    void StartDeath(Enemy& enemy);
    void FollowKillBullet(Enemy& enemy);
    bool ShouldOfferRevive(const Enemy& enemy) const;
    void OfferRevive(Enemy& enemy);
    void OnReviveAnswer(bool revived);
    void CancelDeath();
    void KillingHit();
    void HandleSlowMotionIn(const RecordEvent& e);
    void HandleSlowMotionOut();
    void HandleKick(const RecordEvent& e);
    void Kick(const DoorBakedMotion* motion);
    /// Empties the weapon pickups around the player and gives it the recorded weapon.
    void PickUpWeapon(WeaponType type);
    bool FinishedAWhileAgo() const;
    static CameraBobberParams ResetBobberParams();

    void OnEnemyKill(Enemy* enemy);
    void OnFire(Weapon* weapon, const std::vector<IWeaponHitReceiver*>& receivers);
    void OnMapWasLoaded();

    std::optional<RecordFrame> currentFrame;
    std::optional<CameraBobberParams> bobberParams;
    Engine::Vector3 defaultCameraPivotPosition{0, 0, 0};
    float targetNoiseAmp = 0, targetNoiseFreq = 1;
    float noiseAmpVelocity = 0, noiseFreqVelocity = 0;
    bool controllersSetUp = false;
    Engine::Ref<Weapon> weapon;
    Engine::Ref<Presentation::Room> currentRoom;
    bool pissingStopped = false;
    bool deathStarted = false;
    bool deathFPSCameraEnabled = false;
    bool deathBulletHit = false;
    float deathStartTime = 0;
    Engine::Ref<Enemy> killer;
    bool canRevive = false;
    bool isReviveRefused = false;
    Engine::Vector3 deathStartCamDir{0, 0, 1};
    int headshotsCount = 0, killCount = 0, fireCount = 0, fireHitsCount = 0;
};

}  // namespace Classes::Impl::Gameplay
