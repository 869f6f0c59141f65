#pragma once
// The level state machine: starts the current level behind a transition and turns the
// game-wide events into the level state.
#include <memory>
#include <optional>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "gameplay/GameState.h"
#include "gameplay/TransitionInfo.h"

namespace Classes::Impl::Gameplay {

namespace Maps {
class Map;
}
class MapProvider;
class Enemy;
class Door;

class Game final : public Core::SingletonBehaviour<Game> {
    RAILSHOT_TYPE(Game, "Classes.Impl.Gameplay.Game")

public:
    static constexpr int ExecutionOrder = -199;

    std::shared_ptr<MapProvider> BuiltInMapProvider;

    /// Starts the current level, replacing the loaded map; none loads at once.
    void PlayMap(std::shared_ptr<TransitionInfo> transition);
    void PlayMap() { PlayMap(nullptr); }

    GameState State() const { return state; }
    FailReason LatestFailRason() const { return latestFailReason; }
    float StateChangeTime() const { return stateChangeTime; }
    int LevelNumber() const;
    void SetLevelNumber(int value);
    bool IsTestingMap() const { return static_cast<bool>(initiallySpawnedMap); }
    /// A map template that the next Game plays instead of the catalogue's, for every load (the
    /// authoring tool's map); its caller keeps the template alive. Null returns to the catalogue.
    static void SetMapTemplateOverride(Maps::Map* templateMap);
    bool IsCorrectSetup() const;

    void Visit(Engine::FieldVisitor& v) override;
    /// Tuning: the level number and a button that plays it.
    static void DeclareTuning(Core::CVarDeclarations<Game>& d);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetState(GameState value);
    void OnViewCovered(const std::shared_ptr<TransitionInfo>& transition);
    void ContinueAfterCover(const std::shared_ptr<TransitionInfo>& transition);
    void LoadCurrentMap();
    void RegisterRules();
    void UnregisterRules();

    // Rules, one per event.
    void OnMapWasLoaded();
    void OnPlaybackStarted();
    void OnRealtimeStarted();
    void OnPlayerDeath();
    void OnEnemyKill(Enemy* enemy);
    void OnHostageCameraStarted(Enemy* enemy);
    void OnDoorKicked(Door* door);
    void HostageRevived(Enemy* hostage);
    void FailWithHostageKilled();

    Engine::Ref<Maps::Map> initiallySpawnedMap;
    static inline constinit const Engine::PerRuntime<Engine::Ref<Maps::Map>> mapTemplateOverride{};
    std::optional<GameState> prevState;
    GameState state = GameState::BeforePlay;
    FailReason latestFailReason = FailReason::Death;
    float stateChangeTime = 0;
};

}  // namespace Classes::Impl::Gameplay
