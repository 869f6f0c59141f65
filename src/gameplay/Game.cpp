/*
 * Takes a level from the request to play it to its outcome. PlayMap covers the view in the way its
 * transition asks, OnViewCovered puts an ad behind a blink, and ContinueAfterCover runs the
 * transition's callback before LoadCurrentMap hands a template to World. After that the game-wide
 * events drive the state through the handlers added in RegisterRules. They go through SetState,
 * which drops repeats and announces changes. Callbacks that may run later hold a Ref to this Game
 * and test it before use.
 */
#include "gameplay/Game.h"

#include "core/CrossSession.h"
#include "core/GameScheduler.h"
#include "engine/Clock.h"
#include "engine/Find.h"
#include "engine/Scene.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/MapProvider.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Player.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "services/Ads.h"
#include "ui/UIGameplay.h"
#include "ui/UILoading.h"
#include "ui/UIRevive.h"

namespace Classes::Impl::Gameplay {

using Core::GameScheduler;

void Game::Visit(Engine::FieldVisitor& v) { v("BuiltInMapProvider", BuiltInMapProvider); }

void Game::DeclareTuning(Core::CVarDeclarations<Game>& d) {
    // The cast picks the PlayMap overload without arguments, as the bare name would be ambiguous.
    // That overload passes no transition, so the button loads the level without a cover.
    d.Property("LevelNumber", &Game::LevelNumber, &Game::SetLevelNumber)
        .Button("PlayMap", static_cast<void (Game::*)()>(&Game::PlayMap));
}

void Game::SetMapTemplateOverride(Maps::Map* templateMap) { mapTemplateOverride.Set(templateMap); }

// An override wins over a map placed in the scene. Either one makes IsTestingMap true, and
// LoadCurrentMap then uses it for each load, whatever the level number. The placed map is switched
// off because from here on it serves as a template.
void Game::Awake() {
    if (Maps::Map* chosen = mapTemplateOverride.ValueOr().Get()) {
        initiallySpawnedMap = chosen;
    } else if (Maps::Map* placed = Engine::FindObjectOfType<Maps::Map>()) {
        initiallySpawnedMap = placed;
        placed->gameObject().SetActive(false);
    }
    RegisterRules();
}

void Game::Start() {
    auto& scenes = Engine::Runtime::Current().Scenes();
    if (Engine::Scene* main = scenes.GetSceneByName("Main")) scenes.SetActiveScene(main);
    auto transition = std::make_shared<LoadingScreenTransition>();
    // PlayMap turns this into ShowImmidiately, so the first level's loading screen appears without
    // its animation.
    transition->AnimateLoadingShow = false;
    PlayMap(transition);
}

// The rules stay for the lifetime of Game; they go with it, so that no handler outlives it.
void Game::OnDestroy() { UnregisterRules(); }

// Each Add here needs its Remove in UnregisterRules, or the event would keep a handler of a
// destroyed Game.
void Game::RegisterRules() {
    Events::MapWasLoaded.Add(this, &Game::OnMapWasLoaded);
    Events::PlaybackStarted.Add(this, &Game::OnPlaybackStarted);
    Events::RealtimeStarted.Add(this, &Game::OnRealtimeStarted);
    Events::PlayerDeath.Add(this, &Game::OnPlayerDeath);
    Events::EnemyKill.Add(this, &Game::OnEnemyKill);
    Events::HostageCameraStarted.Add(this, &Game::OnHostageCameraStarted);
    Events::DoorKicked.Add(this, &Game::OnDoorKicked);
}

void Game::UnregisterRules() {
    Events::MapWasLoaded.Remove(this, &Game::OnMapWasLoaded);
    Events::PlaybackStarted.Remove(this, &Game::OnPlaybackStarted);
    Events::RealtimeStarted.Remove(this, &Game::OnRealtimeStarted);
    Events::PlayerDeath.Remove(this, &Game::OnPlayerDeath);
    Events::EnemyKill.Remove(this, &Game::OnEnemyKill);
    Events::HostageCameraStarted.Remove(this, &Game::OnHostageCameraStarted);
    Events::DoorKicked.Remove(this, &Game::OnDoorKicked);
}

int Game::LevelNumber() const { return Core::CrossSession::LevelNumber().Value(); }

// The event depends on the number actually stored, not on the one asked for. If the range ended at
// 50, asking for 51 at level 50 would store 50 again and raise nothing.
void Game::SetLevelNumber(int value) {
    auto& stored = Core::CrossSession::LevelNumber();
    const int before = stored.Value();
    if (before == value) return;
    stored.SetValue(value);  // kept within the level range, reported when outside it
    if (stored.Value() != before) Events::OnLevelNumberChanged();
}

bool Game::IsCorrectSetup() const { return Maps::Map::Loaded() != nullptr && Player::IsExist(); }

// prevState is empty until the first call, so the first BeforePlay is announced although state
// already starts with that value. Later repeats are silent: when both playback and realtime start,
// Playing is announced once.
void Game::SetState(GameState value) {
    state = value;
    if (prevState && *prevState == value) return;
    prevState = value;
    // The time is stored before the event, so handlers read the new state together with its own
    // time.
    stateChangeTime = Engine::Time::realtimeSinceStartup();
    Events::OnStateChanged();
}

void Game::PlayMap(std::shared_ptr<TransitionInfo> transition) {
    Events::OnPlayMapCalled();
    if (!transition) {
        OnViewCovered(transition);
        return;
    }
    // The view is covered some time after this call, and Game may be gone by then; the Ref lets
    // the callbacks notice that.
    Engine::Ref<Game> self(this);
    if (auto* loading = dynamic_cast<LoadingScreenTransition*>(transition.get())) {
        auto mode = loading->AnimateLoadingShow ? UI::UILoading::LoadingShowMode::ShowWithAnimation
                                                : UI::UILoading::LoadingShowMode::ShowImmidiately;
        // The last lambda reports whether the map is ready: it turns true once World is no longer
        // loading.
        UI::UILoading::Instance()->StartLoadingSequence(
            mode, LevelNumber(),
            [self, transition] {
                if (self) self->OnViewCovered(transition);
            },
            nullptr, nullptr, false, [] { return !World::Instance()->IsLoadingMap(); });
        return;
    }
    if (auto* blink = dynamic_cast<BlinkTransition*>(transition.get())) {
        UI::UIBlinker::Instance()->StartBlink(
            blink->BlinkInfo,
            [self, transition] {
                // The next step is left to the scheduler instead of running inside the blink's own
                // callback, because OnViewCovered goes on to pause that same blink.
                GameScheduler::ScheduleInNextFrame(
                    [self, transition] {
                        if (self) self->OnViewCovered(transition);
                    },
                    2);
            },
            nullptr, false);
    }
}

// Only a blink brings an ad. A null transition fails the cast as well and goes straight on to
// loading.
void Game::OnViewCovered(const std::shared_ptr<TransitionInfo>& transition) {
    if (dynamic_cast<BlinkTransition*>(transition.get())) {
        UI::UIBlinker::Instance()->PauseBlink();
        Engine::Ref<Game> self(this);
        SDK::Ads::Interstital([self, transition](bool) {
            // The blink resumes before Game is tested, so the view does not stay covered if Game
            // is gone. The ad's result is ignored: the level loads whether or not one was shown.
            UI::UIBlinker::Instance()->ResumeBlink();
            if (self) self->ContinueAfterCover(transition);
        });
        return;
    }
    ContinueAfterCover(transition);
}

void Game::ContinueAfterCover(const std::shared_ptr<TransitionInfo>& transition) {
    // The callback runs before the load, and LoadCurrentMap reads the level number afterwards, so
    // a number changed in the callback already counts for this load.
    if (transition && transition->InCompleted) transition->InCompleted();
    LoadCurrentMap();
}

void Game::LoadCurrentMap() {
    Maps::Map* templateMap = nullptr;
    Maps::MapSource source = Maps::MapSource::SceneObject;
    // A testing map keeps the SceneObject source set above. Without a testing map or a catalogue,
    // the error is logged and World still gets the call, with a null template.
    if (IsTestingMap()) {
        templateMap = initiallySpawnedMap.Get();
    } else if (BuiltInMapProvider) {
        templateMap = BuiltInMapProvider->GetMapTemplateByLevelNumber(LevelNumber(), source);
    } else {
        Engine::Log::Error("Game: no map catalogue (BuiltInMapProvider) is set");
    }
    World::Instance()->LoadMapFromTemplate(templateMap, source, LevelNumber());
}

void Game::OnMapWasLoaded() { SetState(GameState::BeforePlay); }

void Game::OnPlaybackStarted() { SetState(GameState::Playing); }

void Game::OnRealtimeStarted() { SetState(GameState::Playing); }

void Game::OnPlayerDeath() {
    // The reason is set before the state, because SetState raises the event at once and its
    // handlers may read the reason.
    latestFailReason = FailReason::Death;
    SetState(GameState::Failed);
}

// Killing a hostage only halts the run here and sets the others dancing. The level fails later,
// from OnHostageCameraStarted, which may first offer a revive. When the tuning value allows
// killing hostages, nothing happens.
void Game::OnEnemyKill(Enemy* enemy) {
    if (!enemy || !enemy->IsHostage || Enemy::PlayerCanKillHostage().Value()) return;
    if (Player* player = Player::Instance())
        if (PlayerPlaybackController* playback = player->PlaybackController()) playback->PausePlaying();
    Enemy::EveryoneDance();
}

void Game::OnHostageCameraStarted(Enemy* enemy) {
    // The revive is offered only while a rewarded video is available; otherwise the level fails at
    // once.
    if (SDK::Ads::HasRewardedVideo()) {
        Engine::Ref<Game> self(this);
        Engine::Ref<Enemy> hostage(enemy);
        UI::UIRevive::Instance()->ShowHostageDeathRevive([self, hostage](bool revived) {
            if (!self) return;
            if (revived) {
                self->HostageRevived(hostage.Get());
            } else {
                self->FailWithHostageKilled();
                UI::UIGameplay::Instance()->OnPlayClick();
            }
        });
        return;
    }
    FailWithHostageKilled();
}

// Playback paused by OnEnemyKill resumes after 1.4 seconds. The player is looked up again at that
// moment, since it may have gone in the meantime.
void Game::HostageRevived(Enemy* hostage) {
    if (hostage) hostage->DisableHostageCamera();
    GameScheduler::Schedule(
        1.4f,
        [] {
            if (Player* player = Player::Instance())
                if (PlayerPlaybackController* playback = player->PlaybackController()) playback->ResumePlaying();
        },
        true);
    auto enemies = Enemy::Instances();
    // IsAlive must come first, as the other tests use the pointer. Hostages and enemies that have
    // not begun their action are left as they are.
    for (Enemy* e : enemies)
        if (Engine::IsAlive(e) && !e->IsDead() && !e->IsHostage && e->IsActionStarted()) e->PlayerKillCanceledDie();
}

void Game::FailWithHostageKilled() {
    latestFailReason = FailReason::HostageKilled;
    SetState(GameState::Failed);
}

// The level number moves on before Finished is announced: a final door kicked on level 7 stores 8,
// and handlers of the state change already read 8.
void Game::OnDoorKicked(Door* door) {
    if (!door || !door->IsFinalDoor) return;
    SetLevelNumber(LevelNumber() + 1);
    SetState(GameState::Finished);
}

}  // namespace Classes::Impl::Gameplay
