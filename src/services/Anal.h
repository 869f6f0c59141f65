#pragma once
// Turns the game's events into analytics records, level-tracker progress and crash-report
// keys: level start and end (with accuracy, frame rate, duration, coins and why a level
// failed), weapon switches, and what the game is doing when it crashes. Inactive in the
// authoring tool.
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "gameplay/WeaponType.h"
#include "services/sdk/AnalyticsParameter.h"

namespace Classes::Impl::SDK {

class Anal final : public Core::SingletonBehaviour<Anal> {
    RAILSHOT_TYPE(Anal, "Classes.Impl.SDK.Anal")

public:
    /// Starts before the game, which may load the first level as it starts.
    static constexpr int ExecutionOrder = -200;

    /// A summary of the player's shots, logged after each level end for the stats report.
    static constexpr const char* ShotsEventName = "level_shots";

    void SubscribeToGameplayEvents();

    void Start() override;
    void OnDestroy() override;

private:
    void OnUIWillSwitchWeapon(Gameplay::WeaponType previous, Gameplay::WeaponType next);
    void OnMapWillLoad();
    void OnMapWasLoaded();
    void OnSlowMotionIn();
    void OnSlowMotionOut();
    void OnStateChanged();

    void RecordPlaying(const std::string& weapon);
    void RecordFinished(const std::string& weapon);
    void RecordFailed(const std::string& weapon);
    void RecordShots(const std::string& weapon);
    /// The loaded map's level number and label, by the service's names.
    std::vector<AnalyticsParameter> LevelParameters() const;
    static std::string FailEnemyId();

    bool subscribed = false;
};

}  // namespace Classes::Impl::SDK
