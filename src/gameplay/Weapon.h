#pragma once
// A weapon the player holds. A finger going down fires it (while slow motion runs, unless it
// may fire any time): a sphere cast from the camera through the finger, whose hits are offered
// nearest first to the hit receivers until a blocking layer stops the shot. A burst weapon
// fires while the finger stays down instead. Every shot aims the model at what it hit, plays
// the fire animation, a muzzle flash, a cartridge case and the fire feedbacks; a shot that
// reaches no receiver leaves an impact effect. Skins extend it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameLayers.h"
#include "gameplay/WeaponBurnableDetail.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Animator;
class AudioClip;
class FeedbackPlayer;
class Finger;
class Material;
class MeshRenderer;
struct Ray;
}  // namespace Engine

namespace Classes::Impl::UI::Shop {
class WeaponShopItem;
}

namespace Classes::Impl::Gameplay {

class IWeaponHitReceiver;
class WeaponArrow;
class WeaponSkinData;
class WeaponSkinner;

class Weapon : public Engine::Component {
    RAILSHOT_TYPE(Weapon, "Classes.Impl.Gameplay.Weapon")

public:
    using WeaponTriggers = Gameplay::WeaponTriggers;

    WeaponType Type = WeaponType::Shotgun;
    /// The player's stored choice of weapon becomes this weapon's type when it starts.
    bool SetAsStoredWeaponOnStart = false;
    /// Level numbers (0-based) at which the weapon unlocks, in the normal and the "high" scheme
    /// (WeaponUnlocks holds the rules).
    /// The weapon's entry in the shop catalogue.
    std::shared_ptr<UI::Shop::WeaponShopItem> ShopItem;
    /// Texture of the weapon's picture in the screens (the chooser, the shop); none draws the
    /// image's own colour.
    std::string Icon;
    int UnlockLevelLow = 0;
    int UnlockLevelHigh = 0;

    static constexpr const char* HideState = "Hide";
    static constexpr const char* FireState = "Fire";
    static constexpr float ShowAdvance = 0.1f;

    float DefaultShowSpeed = 1;
    float SlowMoShowSpeed = 9;

    WeaponShootMode ShootMode = WeaponShootMode::Default;
    /// The bolt left in every accepted hit in ShootArrows mode.
    Engine::Ref<WeaponArrow> ArrowTemplate;

    /// Degrees per second at which the model turns back to the camera's direction.
    float DefaultRotationSmooth = 360;
    float SlowMoRotationSmooth = 120;

    Engine::Ref<Engine::FeedbackPlayer> FireFeedbacks;
    /// Damage of one shot; 0 or less kills an enemy at once.
    int FireDamage = 0;
    /// Minimum real seconds between shots.
    float FireInterval = 0;
    float FireThickness = 0.3f;
    /// Radius of a second cast, made only when it differs and the first reached no receiver.
    float FireThicknessSecondAttempt = 0.3f;
    Engine::Ref<Engine::Transform> FireMuzzleAnchor;
    /// The hands' meshes; a map may give them its own material.
    std::vector<Engine::Ref<Engine::MeshRenderer>> HandsRenderer;
    Engine::Ref<Engine::GameObject> FireMuzzleTemplate;
    /// Game seconds a muzzle flash lives.
    float FireMuzzleLifetime = 0.4f;
    int FireLayerMask = ~((1 << 2) | (1 << GameLayers::Player));
    int FireBlockingLayerMask = (1 << GameLayers::Buildings) | (1 << GameLayers::Door);

    /// Played by the weapon sounds on every shot, and on every show.
    std::shared_ptr<Engine::AudioClip> FireSound;
    bool RandomFireSounds = false;
    std::vector<std::shared_ptr<Engine::AudioClip>> RandomFireSoundsList;
    std::shared_ptr<Engine::AudioClip> ShowSound;
    float FireSoundPitchMlp = 1;
    float FireSoundVolume = 0.7f;

    /// Base speed of the fire animation.
    float FireAnimSpeed = 1;
    /// Volume factors of an enemy's blood-hit sound for the killing hit and for every other hit.
    float FireFirstHitSoundVolumeMlp = 1;
    float FireNextHitsSoundVolumeMlp = 1;
    /// Keys (time scale, factor), linear between them and held beyond the ends: the factor on
    /// the fire animation and sound speed. No keys: 1.
    std::vector<Engine::Vector2> FireAnimSpeedMlpByTimeScale;

    /// Holding the finger fires once per FireInterval; the tap itself fires nothing.
    bool IsBurstFire = false;
    bool CanFireAnyTime = false;

    Engine::Ref<Engine::Transform> CasingAnchor;
    Engine::Ref<Engine::GameObject> CasingTemplate;
    /// The case is thrown along this transform's forward axis.
    Engine::Ref<Engine::Transform> CasingForceDirection;
    float CasingForce = 0;
    Engine::ForceMode CasingForceMode = Engine::ForceMode::Impulse;
    float CasingLifetime = 1;
    /// Game seconds after the shot before the case comes out.
    float CasingDelay = 0;
    /// Headshot streak from which the hands burn.
    int BurnFXMinHeadshots = 5;
    using BurnableDetail = WeaponBurnableDetail;
    std::vector<BurnableDetail> BurnableDetails;
    /// The skins of this weapon; the first is normally its default look.
    std::vector<std::shared_ptr<WeaponSkinData>> Skins;

    static constexpr const char* CurrentSkinKeyPrefix = "WeaponCurrentSkin.";
    static constexpr const char* SkinUnlockedKeyPrefix = "WeaponSkinUnlocked.";

    static constexpr float FireMaxDistance = 999;
    /// Real seconds after the game starts playing before a tap can fire.
    static constexpr float PlayingFireDelay = 0.2f;
    /// Degrees per second of the turn toward a burst's hit point.
    static constexpr float BurstAlignSpeed = 50;
    static constexpr const char* HitBlockerTag = "WeaponHitBlocker";
    static constexpr const char* InvisibleTag = "WeaponInvisible";

    /// Whether a shot is allowed now.
    bool CanFire() const;
    /// The hits of a shot through the finger (none when refused, over a control or empty).
    std::vector<Engine::RaycastHit> GetFireHits(const Engine::Finger& finger, int& raycastNumber) const;
    /// The hits of a shot through the screen point, nearest first (none when refused or empty);
    /// `raycastNumber` tells which cast they came from.
    std::vector<Engine::RaycastHit> GetFireHits(Engine::Vector2 screenPoint, int& raycastNumber) const;
    /// Fires at sorted hits: aims, plays the fire effects, offers the hits to the receivers and
    /// announces the shot.
    void Fire(const std::vector<Engine::RaycastHit>& hits, int raycastNumber);
    /// The receiver on the collider's object or its nearest ancestor, or null.
    static IWeaponHitReceiver* ReceiverOf(const Engine::RaycastHit& hit);

    bool IsShootingArrows() const { return ShootMode == WeaponShootMode::ShootArrows; }
    /// The hands burn while the headshot streak has reached BurnFXMinHeadshots (or a barrel
    /// exploded in this run); the flames show only in fever mode with effects allowed.
    bool IsBurning() const { return isBurning; }
    /// Starts or stops the burning to match the streak; every frame, after every shot and hit.
    void UpdateBurning();

    bool IsShootingBurst() const { return isShootingBurst; }
    int BurstShotCount() const { return burstShotCount; }
    /// The time-scale factor on the fire animation and sound speed.
    float CurrentFireAnimSpeedMlp() const;

    /// Points the model's forward axis at a world point.
    void AlignTo(Engine::Vector3 worldPoint);
    /// Turns the model toward a point at `speed` degrees per second (now and in later frames).
    void AlignToSmooth(Engine::Vector3 worldPoint, float speed);
    /// Turns the model back toward the camera's direction; runs after all per-frame updates.
    void UpdateOrientation();
    Engine::Transform& Pivot() const { return transform(); }
    /// The player's virtual camera, once the weapon has started (or as set).
    Engine::Transform* CameraTransform() const { return cameraTransform.Get(); }
    void SetCameraTransform(Engine::Transform* camera) { cameraTransform = camera; }

    /// Fires the controller trigger named after `trigger` (a Hide while hidden becomes a Show)
    /// and announces it.
    void SetTrigger(WeaponTriggers trigger);
    /// A recorded trigger index; values outside the enumeration are ignored.
    void SetTrigger(int trigger);
    /// Puts the weapon into its hidden pose at once, without the hide animation.
    void HideImmidiately();
    /// The controller plays the hide state (a weapon without a controller: since the last Hide).
    bool IsInHideState() const;
    /// In the hide state and at its end.
    bool IsHided() const;
    bool IsInspecting() const { return isInspecting; }
    void EndInspecting() { isInspecting = false; }

    /// The stored choice of weapon (kept across sessions).
    static WeaponType StoredWeaponType();
    static void SetStoredWeaponType(WeaponType type);
    /// Reads the stored choice from the store again, as a new session does.
    static void ForgetWrittenStoredWeaponType();

    /// The skin this weapon wears: the one at the stored index in Skins, or none when the
    /// index lies outside the list.
    std::shared_ptr<WeaponSkinData> CurrentSkin() const;
    /// Some skin of this weapon is not unlocked.
    bool HasLockedSkins() const;
    /// Lights the weapon for the skin, puts the skin on the model and announces it.
    void Reskin(const std::shared_ptr<WeaponSkinData>& skin);
    /// Reskins when asked, then stores the skin's place in Skins as the current skin (a skin
    /// that is not in the list changes nothing stored).
    void ApplySkin(const std::shared_ptr<WeaponSkinData>& skin, bool reskin);
    /// Puts on the current skin, if there is one (done when the weapon starts).
    void ApplySkin();
    /// A default skin, one whose stored unlock flag is 1, or any once all content was forced
    /// unlocked in the shop.
    static bool IsSkinUnlocked(const WeaponSkinData& skin);
    static void UnlockSkin(const WeaponSkinData& skin);
    /// The skin component on the weapon's model, or null.
    WeaponSkinner* Skinner() const;

    void Visit(Engine::FieldVisitor& v) override;
    /// Gives every hands renderer `material`, or the hands' own material when it is null.
    void SetHandsCustomMaterialIfNeeded(std::shared_ptr<Engine::Material> material);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Material> defaultHandsMaterial;
    Engine::Animator* Controller() const;
    void OnFingerDown(const Engine::Finger& finger);
    void OnFingerUp(const Engine::Finger& finger);
    void UpdateBurst();
    void FireAt(const Engine::Finger& finger);
    void Cast(const Engine::Ray& ray, float radius, std::vector<Engine::RaycastHit>& hits) const;
    void ResolveHits(const std::vector<Engine::RaycastHit>& hits, int raycastNumber);
    void InjectArrow(const Engine::RaycastHit& hit);
    void PlayFireAnimation();
    void PlayFireEffects();
    void PlayMuzzle();
    void EjectCasing();
    static void ThrowCasing(Engine::GameObject& casing, Engine::Vector3 direction, float force, Engine::ForceMode mode);
    void PlayImpact(const Engine::RaycastHit& hit);
    void StartBurning();
    void StopBurning();

    bool hidden = false;  // without a controller
    bool isInspecting = false;
    bool isShootingBurst = false;
    bool isBurning = false;
    int burstShotCount = 0;
    float prevFireTime = 0;  // real time
    std::optional<Engine::Vector3> prevSmoothAlignPoint;
    float prevSmoothAlignSpped = 0;
    Engine::Ref<Engine::Transform> cameraTransform;
};

}  // namespace Classes::Impl::Gameplay
