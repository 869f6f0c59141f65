#pragma once
// Every character the player meets: armed enemies and hostages. A shot takes health; the hit
// that takes the last of it kills. Behaviour, effects and the hostage camera extend this class.
#include <vector>

#include "core/CrossSessionValue.h"
#include "engine/Object.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Collider;
}

namespace Classes::Impl::Gameplay {

class Enemy : public Maps::MapObject, public IWeaponHitReceiver {
    RAILSHOT_TYPE(Enemy, "Classes.Impl.Gameplay.Enemy")

public:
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
};

}  // namespace Classes::Impl::Gameplay
