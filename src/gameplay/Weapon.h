#pragma once
// A weapon the player holds. A finger going down fires it (while slow motion runs, unless it
// may fire any time): a sphere cast from the camera through the finger, whose hits are offered
// nearest first to the hit receivers until a blocking layer stops the shot. Skins extend it.
#include <vector>

#include "engine/Component.h"
#include "engine/physics/RaycastHit.h"
#include "gameplay/GameLayers.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Animator;
class Finger;
struct Ray;
}

namespace Classes::Impl::Gameplay {

class IWeaponHitReceiver;

class Weapon : public Engine::Component {
    RAILSHOT_TYPE(Weapon, "Classes.Impl.Gameplay.Weapon")

public:
    using WeaponTriggers = Gameplay::WeaponTriggers;

    WeaponType Type = WeaponType::Shotgun;
    /// The player's stored choice of weapon becomes this weapon's type when it starts.
    bool SetAsStoredWeaponOnStart = false;

    static constexpr const char* HideState = "Hide";
    static constexpr float ShowAdvance = 0.1f;

    float DefaultShowSpeed = 1;
    float SlowMoShowSpeed = 2;

    /// Damage of one shot; 0 or less kills an enemy at once.
    int FireDamage = 0;
    /// Minimum real seconds between shots.
    float FireInterval = 0;
    float FireThickness = 0.3f;
    /// Radius of a second cast, made only when it differs and the first reached no receiver.
    float FireThicknessSecondAttempt = 0.3f;
    int FireLayerMask = ~((1 << 2) | (1 << GameLayers::Player));
    int FireBlockingLayerMask = (1 << GameLayers::Buildings) | (1 << GameLayers::Door);
    bool CanFireAnyTime = false;

    static constexpr float FireMaxDistance = 999;
    /// Real seconds after the game starts playing before a tap can fire.
    static constexpr float PlayingFireDelay = 0.2f;
    static constexpr const char* HitBlockerTag = "WeaponHitBlocker";
    static constexpr const char* InvisibleTag = "WeaponInvisible";

    /// Whether a shot is allowed now.
    bool CanFire() const;
    /// The hits of a shot through the screen point, nearest first (none when refused or empty);
    /// `raycastNumber` tells which cast they came from.
    std::vector<Engine::RaycastHit> GetFireHits(Engine::Vector2 screenPoint, int& raycastNumber) const;
    /// Fires at sorted hits: offers them to the receivers and announces the shot.
    void Fire(const std::vector<Engine::RaycastHit>& hits, int raycastNumber);
    /// The receiver on the collider's object or its nearest ancestor, or null.
    static IWeaponHitReceiver* ReceiverOf(const Engine::RaycastHit& hit);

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

    void Visit(Engine::FieldVisitor& v) override {
        v("Type", Type);
        v("SetAsStoredWeaponOnStart", SetAsStoredWeaponOnStart);
        v("DefaultShowSpeed", DefaultShowSpeed);
        v("SlowMoShowSpeed", SlowMoShowSpeed);
        v("FireDamage", FireDamage);
        v("FireInterval", FireInterval);
        v("FireThickness", FireThickness);
        v("FireThicknessSecondAttempt", FireThicknessSecondAttempt);
        v("FireLayerMask", FireLayerMask);
        v("FireBlockingLayerMask", FireBlockingLayerMask);
        v("CanFireAnyTime", CanFireAnyTime);
    }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Animator* Controller() const;
    void OnFingerDown(const Engine::Finger& finger);
    std::vector<Engine::RaycastHit> Cast(const Engine::Ray& ray, float radius) const;
    void ResolveHits(const std::vector<Engine::RaycastHit>& hits, int raycastNumber);

    bool hidden = false;  // without a controller
    bool isInspecting = false;
    float prevFireTime = 0;  // real time
};

}  // namespace Classes::Impl::Gameplay
