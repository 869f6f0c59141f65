/*
 * In records a phase's kill target and ids and starts the fade down; Out starts the fade back, and
 * the leaving flag then stays set until that fade completes or a new phase begins. Kill events
 * feed the count, and during playback reaching the target starts a delayed Out. Kills made outside
 * a phase are remembered by guid so that a later phase can credit them. The time-scale and grading
 * fades share one tween target, and starting the first kills both, so the time scale must come
 * first.
 */
#include "gameplay/Slowmotion.h"

#include <algorithm>
#include <cctype>

#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/maps/Map.h"
#include "presentation/Performance.h"

namespace Classes::Impl::Gameplay {
namespace {

// A light impact as a phase begins.
constexpr float LightPulseSeconds = 0.02f;
constexpr float LightPulseStrength = 0.35f;
bool IsPlayback() { return Player::IsExist() && Player::Instance()->ControllerType == PlayerControllerType::Playback; }

/// During playback, a kill that a kicked door causes: one of the run's baked door kills (unless
/// the enemy idles by a door), or, in a run without baked door motions, a door's strike.
bool IsKickedDoorKill(const Enemy& enemy) {
    if (enemy.Guid().empty() || !IsPlayback()) return false;
    const PlayerPlaybackController* playback = Player::Instance()->PlaybackController();
    const RecordAsset* run = playback ? playback->RecordAsset.get() : nullptr;
    // A kill without a hit source gives a null cast, which counts as no door kill.
    if (!run || run->Timeline.DoorsMotions.empty()) return dynamic_cast<const Door*>(enemy.HitSource()) != nullptr;
    std::string idle = enemy.IdleState;
    // Lower-casing the copy lets "IdleDoor" match as well; the unsigned char parameter matters
    // because tolower is undefined for negative values.
    std::transform(idle.begin(), idle.end(), idle.begin(), [](unsigned char c) { return std::tolower(c); });
    if (idle.find("door") != std::string::npos) return false;
    const auto& motions = run->Timeline.DoorsMotions;
    return std::any_of(motions.begin(), motions.end(),
                       [&](const DoorBakedMotion& m) { return m.KilledEnemyId == enemy.Guid(); });
}

// "a,b" gives two entries and "a," gives "a" and an empty one. Empty text gives no entries, which
// ShouldKillEnemyInSlowmo takes as no restriction.
std::vector<std::string> SplitIds(const std::string& ids) {
    std::vector<std::string> out;
    if (ids.empty()) return out;
    size_t start = 0;
    for (size_t comma; (comma = ids.find(',', start)) != std::string::npos; start = comma + 1)
        out.push_back(ids.substr(start, comma - start));
    out.push_back(ids.substr(start));
    return out;
}
}  // namespace

void Slowmotion::Visit(Engine::FieldVisitor& v) {
    v("SlowMotionTimeScale", SlowMotionTimeScale);
    v("SlowMotionExecutionTimeScale", SlowMotionExecutionTimeScale);
    v("InTimeScale", InTimeScale);
    v("OutTimeScale", OutTimeScale);
    v("AutoOutWaitTime", AutoOutWaitTime);
    v("InLut", InLut);
    v("OutLut", OutLut);
    v("InLutAmount", InLutAmount);
    v("PostFX", PostFX);
}

void Slowmotion::Awake() {
    startTimeScale = Engine::Time::timeScale();
    Events::MapWillLoad.Add(this, [this](Maps::MapLoadMode) { OnMapWillLoad(); });
    Events::MapWasLoaded.Add(this, &Slowmotion::OnMapWasLoaded);
    Events::EnemyKill.Add(this, &Slowmotion::OnEnemyKill);
}

void Slowmotion::OnDestroy() {
    Engine::Runtime::Current().Tweens().Kill(this);
    // The auto-out timer runs under its own target, so the kill above does not reach it.
    Engine::Runtime::Current().Tweens().Kill(&autoOutPending);
    Events::MapWillLoad.Remove(this);
    Events::MapWasLoaded.Remove(this, &Slowmotion::OnMapWasLoaded);
    Events::EnemyKill.Remove(this, &Slowmotion::OnEnemyKill);
}

void Slowmotion::In(int targetKills_, const std::string& enemiesIds_, bool isExecution_) {
    // An execution keeps the number of the last ordinary phase.
    if (!isExecution_) ++slowMoNumber;
    isExecution = isExecution_;
    targetKills = targetKills_;
    currentKills = 0;
    Maps::Map* map = Maps::Map::Loaded();
    // In playback the scale to restore comes from the map, so a fade still running from an earlier
    // phase cannot affect it.
    startTimeScale = IsPlayback() && map ? map->TimeScale : Engine::Time::timeScale();
    isInSlowmo = true;
    isLeavingSlowMo = false;
    inTime = Engine::Time::time();
    inRealTime = Engine::Time::realtimeSinceStartup();
    enemiesIds = SplitIds(enemiesIds_);
    // The execution flag must already be set here, since it decides which slow scale is the goal.
    TweenTimeScale(SlowMotionCalculatedTimeScale(), InTimeScale, false);
    TweenGrading(InLutAmount, InLut, false);
    Events::OnSlowMotionIn();
    if (!IsPlayback() || isExecution) return;
    // Credits listed enemies that died before the phase began. With a target of 3, ids "a,b,c" and
    // earlier kills of a and x, the count starts at 1 and two more kills are needed.
    currentKills = static_cast<int>(
        std::count_if(nonSlowMoKilledEnemies.begin(), nonSlowMoKilledEnemies.end(), [this](const std::string& g) {
            return std::find(enemiesIds.begin(), enemiesIds.end(), g) != enemiesIds.end();
        }));
    // Listeners have already had the In event, so they get a matching Out straight away, and the
    // haptic pulse is left out.
    if (currentKills >= targetKills) {
        Out(true);
        return;
    }
    if (Engine::IHaptics* haptics = Engine::Haptics::Current()) haptics->Pulse(LightPulseSeconds, LightPulseStrength);
}

void Slowmotion::Out(bool now) {
    // A second Out(false) stops here, so it neither restarts the fade nor raises the event again.
    if (!isInSlowmo && !now) return;
    isInSlowmo = false;
    // Has to be set before TweenTimeScale, which copies it to know whether its end also ends the
    // leaving state.
    isLeavingSlowMo = true;
    TweenTimeScale(startTimeScale, OutTimeScale, now);
    TweenGrading(0, OutLut, now);
    Events::OnSlowMotionOut();
}

void Slowmotion::TweenTimeScale(float to, const Core::TweenData& tween, bool instant) {
    auto& tweens = Engine::Runtime::Current().Tweens();
    // Ends the running grading fade too, as both kinds use this object as their target.
    tweens.Kill(this);
    // The completion callback needs the direction this fade was started with, not whatever the
    // member holds by then.
    const bool leaving = isLeavingSlowMo;
    if (instant || tween.Time <= 0) {
        Engine::Time::SetTimeScale(to);
        if (leaving) isLeavingSlowMo = false;
        return;
    }
    Engine::Ref<Slowmotion> self(this);
    tweens.To([] { return Engine::Time::timeScale(); }, [](float s) { Engine::Time::SetTimeScale(s); }, to, tween.Time)
        .SetEase(tween.Ease)
        .SetUpdate(true)
        .SetTarget(this)
        .OnComplete([self, leaving] {
            if (self && leaving) self->isLeavingSlowMo = false;
        });
}

void Slowmotion::TweenGrading(float to, const Core::TweenData& tween, bool instant) {
    Engine::PostProcess* pass = PostFX.Get();
    if (!pass || Presentation::Performance::IsOn(&Presentation::Performance::NoSlowMoLUT)) return;
    // Without a fade time the amount is written directly; the division of a fade by zero seconds
    // never arises.
    if (instant || tween.Time <= 0) {
        pass->GradingAmount = to;
        return;
    }
    Engine::Ref<Engine::PostProcess> target(pass);
    Engine::Runtime::Current()
        .Tweens()
        .To([target] { return target ? target.Get()->GradingAmount : 0.0f; },
            [target](float amount) {
                if (Engine::PostProcess* p = target.Get()) p->GradingAmount = amount;
            },
            to, tween.Time)
        .SetEase(tween.Ease)
        .SetUpdate(true)
        .SetTarget(this);
}

bool Slowmotion::Listed(const std::string& guid) const {
    return std::find(enemiesIds.begin(), enemiesIds.end(), guid) != enemiesIds.end();
}

bool Slowmotion::ShouldKillEnemyInSlowmo(const Enemy& enemy) const { return enemiesIds.empty() || Listed(enemy.Guid()); }

void Slowmotion::OnMapWillLoad() {
    // The instant form restores the scale and clears the leaving flag before the load goes on, so
    // no fade runs into the next map.
    if (isInSlowmo) Out(true);
    slowMoNumber = 0;
    nonSlowMoKilledEnemies.clear();
}

void Slowmotion::OnMapWasLoaded() {
    // In sets this value again for each phase, so this one serves an Out(true) made before the
    // map's first phase.
    if (Maps::Map* map = Maps::Map::Loaded()) startTimeScale = map->TimeScale;
}

// Outside a phase a kill is only remembered, hostages excepted. Within or while leaving one,
// kicked-door kills are ignored, a hostage's death ends the phase, and other kills are counted.
void Slowmotion::OnEnemyKill(Enemy* enemy) {
    if (!enemy) return;
    if (!IsInOrLeavingSlowMo()) {
        if (!enemy->IsHostage) nonSlowMoKilledEnemies.push_back(enemy->Guid());
        return;
    }
    if (IsKickedDoorKill(*enemy)) return;
    if (enemy->IsHostage) {
        Out(false);
        return;
    }
    ++currentKills;
    // While leaving, kills still raise the count but schedule nothing. With a target of 3 the
    // third kill starts the timer, and a fourth finds it pending.
    if (!isInSlowmo || targetKills <= 0 || currentKills < targetKills || autoOutPending || !IsPlayback()) return;
    ScheduleAutoOut();
}

void Slowmotion::ScheduleAutoOut() {
    autoOutPending = true;
    autoOutSlowMoNumber = slowMoNumber;
    Engine::Ref<Slowmotion> self(this);
    // Its own target: the time-scale tweens that Out starts kill only their own kind.
    Engine::Runtime::Current()
        .Tweens()
        .Sequence()
        .AppendInterval(AutoOutWaitTime)
        .AppendCallback([self] {
            if (!self) return;
            self->autoOutPending = false;
            // If another ordinary phase began during the wait, the number has moved on and the
            // timer leaves that phase alone.
            if (self->slowMoNumber == self->autoOutSlowMoNumber) self->Out(false);
        })
        .SetUpdate(true)
        .SetTarget(&autoOutPending);
    // Raised as the wait begins, ahead of the Out event that the timer may bring.
    Events::OnSlowMotionWillOut();
}

}  // namespace Classes::Impl::Gameplay
