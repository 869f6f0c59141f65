/*
 * Subscribes to the gameplay event hub in Start and turns each notification into calls on the
 * current analytics, level-tracking and crash-report services. Most of the work hangs on
 * OnStateChanged: entering Playing records a level start, while Finished or Failed records the
 * level end, then the shot summary, a frame-rate line in the crash log and a flush. Frame rate and
 * duration come from MapFPSCounter's statics, which its own StateChanged handler fills, so that
 * handler has to run before this one for the figures to belong to the level just ended.
 */
#include "services/Anal.h"

#include "core/CrossSessionValue.h"
#include "engine/EnumNames.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/maps/Map.h"
#include "services/AnalLevelExtensions.h"
#include "services/FPSCounter.h"
#include "services/MapFPSCounter.h"
#include "services/sdk/IAnalyticsService.h"
#include "services/sdk/ICrashReporter.h"
#include "services/sdk/ILevelAnalytics.h"

namespace Classes::Impl::SDK {
namespace {

using Gameplay::Events;

/// The persisted coin total.
int CoinsAmount() {
    // A function-local static is built on the first call, not during static initialization, and
    // later calls share it.
    static Core::CrossSessionValue<int32_t> amount("CoinsAmount", 0);
    return amount.Value();
}

// The loaded map's own number wins; the game's number stands in while no map is loaded, and 0 is
// reported when there is no game either.
int LoadedLevelNumber() {
    if (Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded()) return map->LevelNumber();
    return Gameplay::Game::IsExist() ? Gameplay::Game::Instance()->LevelNumber() : 0;
}

std::string LoadedLabel() {
    Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    return map ? map->Label : std::string();
}

int SlowMoNumber() {
    return Gameplay::Slowmotion::IsExist() ? Gameplay::Slowmotion::Instance()->SlowMoNumber() : 0;
}

// The zero check avoids 0 / 0, which would give NaN. The ratio is left unrounded: 2 hits in 3
// shots give about 0.6667 here, while PostFireAccuracy sends 0.67 to the tracker.
float WeaponAccuracy(const Gameplay::Player& player) {
    if (player.FireCount() == 0) return 0;
    return static_cast<float>(player.FireHitsCount()) / static_cast<float>(player.FireCount());
}

std::string GuidOf(const Gameplay::Enemy* enemy) { return enemy ? enemy->Guid() : std::string(); }

}  // namespace

void Anal::Start() {
    if (Gameplay::AuthoringMode::IsActive()) {
        // The authoring tool records nothing: the analytics objects leave the scene.
        if (FPSCounter::IsExist()) Engine::Destroy(&FPSCounter::Instance()->gameObject());
        // Returning right after this leaves `subscribed` false, so OnDestroy has no handlers to
        // remove.
        Engine::Destroy(&gameObject());
        return;
    }
    SubscribeToGameplayEvents();
}

// The removals mirror the list in SubscribeToGameplayEvents; an event added there needs its line
// here, or the hub keeps a handler bound to a destroyed object.
void Anal::OnDestroy() {
    if (!subscribed) return;
    Events::UIWillSwitchWeapon.Remove(this);
    Events::MapWillLoad.Remove(this);
    Events::MapWasLoaded.Remove(this);
    Events::SlowMotionIn.Remove(this);
    Events::SlowMotionOut.Remove(this);
    Events::StateChanged.Remove(this);
    subscribed = false;
}

// May be called more than once: the flag turns repeat calls into no-ops, since a second set of
// handlers would record each event twice.
void Anal::SubscribeToGameplayEvents() {
    if (subscribed) return;
    subscribed = true;
    Events::UIWillSwitchWeapon.Add(this, &Anal::OnUIWillSwitchWeapon);
    // The lambda only drops the load mode, which OnMapWillLoad does not take. It is registered
    // under `this` like the others, so Remove(this) finds it.
    Events::MapWillLoad.Add(this, [this](Gameplay::Maps::MapLoadMode) { OnMapWillLoad(); });
    Events::MapWasLoaded.Add(this, &Anal::OnMapWasLoaded);
    Events::SlowMotionIn.Add(this, &Anal::OnSlowMotionIn);
    Events::SlowMotionOut.Add(this, &Anal::OnSlowMotionOut);
    Events::StateChanged.Add(this, &Anal::OnStateChanged);
}

// Parameter names are asked of the current service, so that level events use the keys that service
// expects. Callers append their own parameters to the returned copy.
std::vector<AnalyticsParameter> Anal::LevelParameters() const {
    auto& analytics = IAnalyticsService::Current();
    return {{std::string(analytics.LevelParameterName()), LoadedLevelNumber()},
            {std::string(analytics.LevelNameParameterName()), LoadedLabel()}};
}

void Anal::OnUIWillSwitchWeapon(Gameplay::WeaponType previous, Gameplay::WeaponType next) {
    std::vector<AnalyticsParameter> parameters = LevelParameters();
    parameters.emplace_back("prev_weapon", std::string(Engine::EnumName(previous)));
    parameters.emplace_back("new_Weapon", std::string(Engine::EnumName(next)));
    IAnalyticsService::Current().LogEvent("weapon_switch", parameters);
}

void Anal::OnMapWillLoad() { ICrashReporter::Current().SetCustomKey("load_state", "loading"); }

// Resets in_slowmo as well, so that a level left in the middle of slow motion does not mark the
// next one as slowed.
void Anal::OnMapWasLoaded() {
    ICrashReporter& crash = ICrashReporter::Current();
    crash.SetCustomKey("load_state", "loaded");
    crash.SetCustomKey("map_name", Gameplay::Maps::Map::LoadedId());
    crash.SetCustomKey("in_slowmo", "false");
}

void Anal::OnSlowMotionIn() {
    ICrashReporter& crash = ICrashReporter::Current();
    crash.SetCustomKey("in_slowmo", "true");
    crash.SetCustomKey("slowmo_num", std::to_string(SlowMoNumber()));
}

void Anal::OnSlowMotionOut() { ICrashReporter::Current().SetCustomKey("in_slowmo", "false"); }

void Anal::OnStateChanged() {
    // RecordFailed and FailEnemyId dereference the game without a check of their own and rely on
    // this one.
    if (!Gameplay::Game::IsExist()) return;
    // Read once, so that all records of one state change name the same weapon; it is empty when
    // the player holds none.
    const std::string weapon = AnalLevelExtensions::HeldWeaponName();
    switch (Gameplay::Game::Instance()->State()) {
        // Returns instead of breaking: the shot summary, the frame-rate log and the flush below
        // belong to level ends only.
        case Gameplay::GameState::Playing: RecordPlaying(weapon); return;
        case Gameplay::GameState::Finished: RecordFinished(weapon); break;
        case Gameplay::GameState::Failed: RecordFailed(weapon); break;
        default: return;
    }
    RecordShots(weapon);
    ICrashReporter::Current().Log(fmt::format("{}_fps: {}", Gameplay::Maps::Map::LoadedId(), MapFPSCounter::LoadedMapAverageFPS));
    // Comes last, so that the level-end and shot events logged just before are part of what is
    // flushed.
    IAnalyticsService::Current().Flush();
}

void Anal::RecordPlaying(const std::string& weapon) {
    ILevelAnalytics::Current().LevelTracker(LoadedLevelNumber()).ProgressionStart();
    std::vector<AnalyticsParameter> parameters = LevelParameters();
    parameters.emplace_back("weapon", weapon);
    auto& analytics = IAnalyticsService::Current();
    analytics.LogEvent(analytics.LevelStartEventName(), parameters);
}

// Reports the result twice: as completed progress with custom events on the level's tracker, and
// as one level-end event for analytics. With no shots fired the tracker gets no accuracy event,
// while the analytics event still carries weapon_accuracy 0. Without a player, headshots and
// accuracy are both sent as 0, so the set of parameters stays the same.
void Anal::RecordFinished(const std::string& weapon) {
    ILevelTracker& tracker = ILevelAnalytics::Current().LevelTracker(LoadedLevelNumber()).ProgressionComplete();
    AnalLevelExtensions::PostFireAccuracy(tracker);
    AnalLevelExtensions::PostMapFPS(tracker);
    tracker.CustomEvent("TotalCoins", CoinsAmount());

    const Gameplay::Player* player = Gameplay::Player::IsExist() ? Gameplay::Player::Instance() : nullptr;
    auto& analytics = IAnalyticsService::Current();
    const std::vector<AnalyticsParameter> parameters{
        {std::string(analytics.LevelParameterName()), LoadedLevelNumber()},
        {std::string(analytics.SuccessParameterName()), "true"},
        {"average_fps", MapFPSCounter::LoadedMapAverageFPS},
        {"duration", MapFPSCounter::LoadedMapPlayingDuration},
        {std::string(analytics.LevelNameParameterName()), LoadedLabel()},
        {"weapon", weapon},
        {"headshots_count", player ? player->HeadshotsCount() : 0},
        {"weapon_accuracy", player ? WeaponAccuracy(*player) : 0.0f},
        {"coins", CoinsAmount()}};
    analytics.LogEvent(analytics.LevelEndEventName(), parameters);
}

// The enemy to blame depends on the reason: for a killed hostage it is the hostage itself, for
// other reasons the player's killer. The result is empty when there is no such enemy or no player.
std::string Anal::FailEnemyId() {
    if (Gameplay::Game::Instance()->LatestFailRason() == Gameplay::FailReason::HostageKilled)
        return GuidOf(Gameplay::Enemy::LatestKilledHostange());
    return Gameplay::Player::IsExist() ? GuidOf(Gameplay::Player::Instance()->Killer()) : std::string();
}

// Uses the same level-end event name as RecordFinished; the success parameter "false" tells the
// two apart. The slow-motion number goes both into the tracker's event name and into fail_slowmo.
void Anal::RecordFailed(const std::string& weapon) {
    ILevelTracker& tracker = ILevelAnalytics::Current().LevelTracker(LoadedLevelNumber()).ProgressionFailed();
    AnalLevelExtensions::PostFireAccuracy(tracker);
    AnalLevelExtensions::PostFailedSlowMoNumber(tracker);
    AnalLevelExtensions::PostMapFPS(tracker);

    auto& analytics = IAnalyticsService::Current();
    const std::vector<AnalyticsParameter> parameters{
        {std::string(analytics.LevelParameterName()), LoadedLevelNumber()},
        {std::string(analytics.SuccessParameterName()), "false"},
        {"fail_slowmo", SlowMoNumber()},
        {"average_fps", MapFPSCounter::LoadedMapAverageFPS},
        {std::string(analytics.LevelNameParameterName()), LoadedLabel()},
        {"fail_reason", std::string(Engine::EnumName(Gameplay::Game::Instance()->LatestFailRason()))},
        {"fail_enemy_id", FailEnemyId()},
        {"weapon", weapon}};
    analytics.LogEvent(analytics.LevelEndEventName(), parameters);
}

// Sent after wins and losses alike. A missing player yields zeros, so each level end still
// produces one summary.
void Anal::RecordShots(const std::string& weapon) {
    const Gameplay::Player* player = Gameplay::Player::IsExist() ? Gameplay::Player::Instance() : nullptr;
    const std::vector<AnalyticsParameter> parameters{{"weapon", weapon},
                                                     {"shots", player ? player->FireCount() : 0},
                                                     {"hits", player ? player->FireHitsCount() : 0},
                                                     {"kills", player ? player->KillCount() : 0},
                                                     {"headshots", player ? player->HeadshotsCount() : 0}};
    IAnalyticsService::Current().LogEvent(ShotsEventName, parameters);
}

}  // namespace Classes::Impl::SDK
