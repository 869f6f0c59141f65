#pragma once
// Every character the player meets: armed enemies and hostages. Behaviour, damage, death and
// the hostage camera extend this class.
#include <vector>

#include "core/CrossSessionValue.h"
#include "gameplay/maps/MapObject.h"

namespace Classes::Impl::Gameplay {

class Enemy : public Maps::MapObject {
    RAILSHOT_TYPE(Enemy, "Classes.Impl.Gameplay.Enemy")

public:
    bool IsHostage = false;

    bool IsDead() const { return isDead; }
    bool IsActionStarted() const { return isActionStarted; }
    bool IsDancing() const { return isDancing; }
    bool IsHostageCameraEnabled() const { return hostageCameraEnabled; }
    /// The killing hit was a headshot.
    bool IsHeadshotKill() const { return headshotKill; }

    void StartAction();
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

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

protected:
    bool isDead = false;
    bool isActionStarted = false;
    bool isDancing = false;
    bool hostageCameraEnabled = false;
    bool headshotKill = false;
};

}  // namespace Classes::Impl::Gameplay
