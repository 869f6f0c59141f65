/*
 * Plays music on one source and fire sounds on another from game events, and adjusts both each
 * frame. A map load puts the loading loop on the music source; entering Playing replaces it with
 * the map's track, timed from the recorded run; a finish may fade it out. Every fade is a tween
 * targeted at the music source, and each of these steps kills the earlier tweens first, so an old
 * fade cannot fight a new one. Update applies the user's sound switches, then the loop point and
 * the slow-motion filter.
 */
#include "presentation/Sfx.h"

#include <algorithm>

#include "core/GameScheduler.h"
#include "core/ListRandomExtensions.h"
#include "core/UserSettings.h"
#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioListener.h"
#include "engine/tween/TweenManager.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "presentation/MusicInfo.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;
using Gameplay::Maps::Map;

namespace {

constexpr float LoopEndLead = 0.2f;     // how long before EndTime the track jumps back
constexpr float LoopBackLead = 0.5f;    // how long before the first beat it lands
constexpr float UnsyncedLead = 1.0f;    // a track without beat sync starts this long before its beat

Gameplay::GameState CurrentState() {
    return Gameplay::Game::IsExist() ? Gameplay::Game::Instance()->State() : Gameplay::GameState::BeforePlay;
}

/// The run the playback controller plays, or null (no player, live control, no run).
const Gameplay::RecordAsset* PlaybackRun() {
    if (!Gameplay::Player::IsExist()) return nullptr;
    const Gameplay::Player* player = Gameplay::Player::Instance();
    if (player->ControllerType != Gameplay::PlayerControllerType::Playback) return nullptr;
    const Gameplay::PlayerPlaybackController* playback = player->PlaybackController();
    return playback ? playback->RecordAsset.get() : nullptr;
}

// Returns 0 for a run without a kick, which SyncedStart takes as nothing to sync to.
float FirstKickTime(const Gameplay::RecordAsset& run) {
    for (const Gameplay::RecordEvent& e : run.Timeline.Events)
        if (e.Type == Gameplay::RecordEventType::Kick) return e.Time;
    return 0;
}

}  // namespace

void Sfx::Visit(Engine::FieldVisitor& v) {
    v("MusicSource", MusicSource);
    v("MusicCutoffMax", MusicCutoffMax);
    v("MusicCutoffMin", MusicCutoffMin);
    v("MusicSlowMoMixer", MusicSlowMoMixer);
    v("ElevatorMusic", ElevatorMusic);
    v("ElevatorMusicVoplume", ElevatorMusicVoplume);
    v("MusicMuted", MusicMuted);
    v("WeaponSource", WeaponSource);
}

void Sfx::Awake() {
    if (Engine::AudioSource* music = MusicSource.Get()) {
        musicDefaultVolume = music->Volume;
        music->IgnoreListenerPause = true;
    }
    // Every level load starts it: decoded behind the first loading screen, not within the load.
    if (ElevatorMusic) ElevatorMusic->LoadAudioDataInBackground();
    Events::Fire.Add(this, &Sfx::OnFire);
    Events::WeaponTrigger.Add(this, &Sfx::OnWeaponTrigger);
    Events::MapWillLoad.Add(this, [this](Gameplay::Maps::MapLoadMode) { OnMapWillLoad(); });
    Events::MapWillLoad.Add(this, [this](Gameplay::Maps::MapLoadMode) { PreloadLoadingTrack(); });
    Events::StateChanged.Add(this, &Sfx::OnStateChanged);
}

void Sfx::OnDestroy() {
    Events::Fire.Remove(this, &Sfx::OnFire);
    Events::WeaponTrigger.Remove(this, &Sfx::OnWeaponTrigger);
    Events::MapWillLoad.Remove(this);  // both handlers
    Events::MapWillLoad.Remove(this);
    Events::StateChanged.Remove(this, &Sfx::OnStateChanged);
    // Running fades read and write the source through a raw pointer; ending them here keeps them
    // from going on after this object is gone.
    if (Engine::AudioSource* music = MusicSource.Get()) Engine::Runtime::Current().Tweens().Kill(music);
}

void Sfx::Update() {
    Engine::AudioListener::SetPause(!Core::UserSettings::SoundEnabled());
    UpdateWeaponSound();
    Engine::AudioSource* music = MusicSource.Get();
    if (!music) return;
    // The user's switch only mutes, so looping and filtering carry on and the track keeps its
    // place; MusicMuted also skips both.
    music->Mute = MusicMuted || !Core::UserSettings::MusicEnabled();
    if (MusicMuted) return;
    UpdateMusicLoop();
    UpdateSlowMoFilter();
}

// ---- music ------------------------------------------------------------------------------------

void Sfx::OnMapWillLoad() {
    Engine::AudioSource* music = MusicSource.Get();
    if (!music) return;
    Engine::Runtime::Current().Tweens().Kill(music);
    music->Clip = ElevatorMusic;
    music->Stop();
    music->Mute = false;
    music->Volume = ElevatorMusicVoplume;
    music->Pitch = 1;
    music->SetTime(0);
    music->Play();
    music->OutputAudioMixerGroup = nullptr;
    // Played again once the frame's loading is over, so the loop starts from its beginning.
    Engine::Ref<Engine::AudioSource> source(music);
    Core::GameScheduler::ScheduleInNextFrame([source] {
        if (Engine::AudioSource* s = source.Get()) s->Play();
    });
}

void Sfx::PreloadLoadingTrack() {
    // The map is picked when the event arrives but looked up again when the callback runs, since
    // it may be gone by then.
    Engine::Ref<Map> loading(Gameplay::World::IsExist() ? Gameplay::World::Instance()->LoadedMapTemplate() : nullptr);
    Core::GameScheduler::ScheduleInNextFrame(
        [loading] {
            const Map* map = loading.Get();
            if (!map || !map->Music || !map->Music->AudioClip) return;
            if (map->Music->AudioClip->LoadState() == Engine::AudioDataLoadState::Unloaded)
                map->Music->AudioClip->LoadAudioData();
        },
        2);
}

void Sfx::OnStateChanged() {
    const Gameplay::GameState state = CurrentState();
    const Map* map = Map::Loaded();
    if (state == Gameplay::GameState::Finished && map && map->StopMusicOnFinish) FadeOutOnFinish();
    if (state == Gameplay::GameState::Playing) StartLevelMusic();
}

Sfx::MusicStart Sfx::SyncedStart(float kickTime, float beatTime) {
    // Kick at 2.0 s and beat at 0.5 s give a delay of 1.5 s; kick at 0.5 s and beat at 2.0 s start
    // the track at once, 1.5 s in. A zero on either side means there is nothing to match, so the
    // track starts from its beginning without delay.
    if (Engine::Mathf::Approximately(kickTime, 0) || Engine::Mathf::Approximately(beatTime, 0)) return {};
    if (beatTime < kickTime) return {kickTime - beatTime, 0};
    return {0, beatTime - kickTime};
}

void Sfx::StartLevelMusic() {
    const Gameplay::RecordAsset* run = PlaybackRun();
    const Map* map = Map::Loaded();
    // Without a playback run or a loaded map the source is left as it is, so under live control
    // whatever was playing goes on.
    if (!run || !map) return;
    const MusicInfo* music = map->Music.get();
    float kickTime = FirstKickTime(*run);
    const float beatTime = music && map->SyncMusicWithFirstKick ? music->FirstBeatTime : 0.0f;
    // A positive custom time replaces the recorded kick, also when the run has none.
    if (map->SyncMusicWithFirstKick && map->CustomFirstKickTime > 0) kickTime = map->CustomFirstKickTime;
    if (!music) return;
    // A first beat at 3 s starts the track at 2 s; one at 0.4 s gives -0.6, which PlayLevelTrack
    // raises to 0. A map without sync whose beat time is 0 falls through and starts from the
    // beginning.
    if (!map->SyncMusicWithFirstKick && music->FirstBeatTime > 0) {
        PlayLevelTrack(*music, 0, music->FirstBeatTime - UnsyncedLead);
        return;
    }
    const MusicStart at = SyncedStart(kickTime, beatTime);
    PlayLevelTrack(*music, at.delay, at.start);
}

void Sfx::PlayLevelTrack(const MusicInfo& info, float delay, float start) {
    Engine::AudioSource* music = MusicSource.Get();
    if (!music || !info.AudioClip) return;
    if (info.AudioClip->LoadState() != Engine::AudioDataLoadState::Loaded) info.AudioClip->LoadAudioData();
    auto& tweens = Engine::Runtime::Current().Tweens();
    tweens.Kill(music);
    music->Clip = info.AudioClip;
    music->Stop();
    music->SetTime(std::max(0.0f, start));
    music->Volume = 0;
    music->Pitch = 1;
    if (Engine::Mathf::Approximately(delay, 0)) music->Play();
    else music->PlayDelayed(delay);
    // The fade waits on real time for the delay, stretched by the map's time scale.
    const Map* map = Map::Loaded();
    const float fadeAfter = (map ? map->TimeScale : 1.0f) * delay;
    tweens.To([music] { return music->Volume; }, [music](float v) { music->Volume = v; }, info.Volume, MusicFadeInTime)
        .SetDelay(std::max(0.0f, fadeAfter))
        .SetUpdate(true)
        .SetTarget(music);
}

void Sfx::FadeOutOnFinish() {
    Engine::AudioSource* music = MusicSource.Get();
    if (!music) return;
    auto& tweens = Engine::Runtime::Current().Tweens();
    // Takes the source over from a fade-in that may still be running; pitch and volume then fall
    // together, and only the volume tween stops the source at the end.
    tweens.Kill(music);
    tweens.To([music] { return music->Pitch; }, [music](float p) { music->Pitch = p; }, 0, MusicFinishFadeTime)
        .SetUpdate(true)
        .SetTarget(music);
    Engine::Ref<Engine::AudioSource> source(music);
    tweens.To([music] { return music->Volume; }, [music](float v) { music->Volume = v; }, 0, MusicFinishFadeTime)
        .SetUpdate(true)
        .SetTarget(music)
        .OnComplete([source] {
            if (Engine::AudioSource* s = source.Get()) s->Stop();
        });
}

void Sfx::UpdateMusicLoop() {
    const Gameplay::GameState state = CurrentState();
    if (state != Gameplay::GameState::Playing && state != Gameplay::GameState::Failed) return;
    const Map* map = Map::Loaded();
    const MusicInfo* info = map ? map->Music.get() : nullptr;
    Engine::AudioSource* music = MusicSource.Get();
    // The clip check keeps the loading loop from being moved by the track's end point; an EndTime
    // of 0 or less turns the jump off.
    if (!info || info->EndTime <= 0 || !info->AudioClip || music->Clip != info->AudioClip) return;
    // With EndTime 60 and the first beat at 1.2 s, passing 59.8 s jumps back to 0.7 s. A first
    // beat before 0.5 s lands at 0.
    if (music->time() > info->EndTime - LoopEndLead)
        music->SetTime(std::clamp(info->FirstBeatTime - LoopBackLead, 0.0f, info->AudioClip->Length()));
}

// Runs linearly from MusicCutoffMin at the slow scale to MusicCutoffMax at the start scale. With a
// maximum of 21500, a minimum of 1500 and scales from 1 down to 0.2, a time scale of 0.6 gives
// speed 0.5 and a cutoff of 11500. Equal scales are caught before the division and give the
// minimum. The result is not clamped outside the two scales.
float Sfx::SlowMoCutoff(float timeScale, float startTimeScale, float slowTimeScale) const {
    const float range = startTimeScale - slowTimeScale;
    const float speed = Engine::Mathf::Approximately(range, 0) ? 0.0f : (timeScale - slowTimeScale) / range;
    return MusicCutoffMax - (1 - speed) * (MusicCutoffMax - MusicCutoffMin);
}

void Sfx::UpdateSlowMoFilter() {
    // Relies on Update having checked the source, which is used here without a null test.
    Engine::AudioSource* music = MusicSource.Get();
    const Gameplay::Slowmotion* slowmo = Gameplay::Slowmotion::IsExist() ? Gameplay::Slowmotion::Instance() : nullptr;
    const float timeScale = Engine::Time::timeScale();
    const float startTimeScale = slowmo ? slowmo->StartTimeScale() : 1.0f;
    auto wanted = Engine::Mathf::Approximately(timeScale, startTimeScale) ? nullptr : MusicSlowMoMixer;
    if (music->OutputAudioMixerGroup != wanted) music->OutputAudioMixerGroup = wanted;
    // Without a slow-motion object the mixer group is still switched, but its cutoff stays as it
    // was.
    if (!wanted || !slowmo) return;
    const float slow = slowmo->IsExecution() ? slowmo->SlowMotionExecutionTimeScale : slowmo->SlowMotionTimeScale;
    wanted->SetFloat("Cutoff", SlowMoCutoff(timeScale, startTimeScale, slow));
}

// ---- weapons ----------------------------------------------------------------------------------

void Sfx::UpdateWeaponSound() {
    Engine::AudioSource* source = WeaponSource.Get();
    if (!source || !source->Clip || !source->isPlaying()) return;
    const Gameplay::Weapon* held = Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
    const float animSpeed = held ? held->CurrentFireAnimSpeedMlp() : 1.0f;
    // Fire animation speed 1.2, time scale 0.5 and base pitch 1 give 0.6. The held weapon sets the
    // animation speed, while base pitch and volume come from the last one fired.
    source->Pitch = animSpeed * Engine::Time::timeScale() * weaponFireBasePitch;
    source->Volume = weaponFireVolume;
}

void Sfx::OnFire(Gameplay::Weapon* weapon, const std::vector<Gameplay::IWeaponHitReceiver*>&) {
    Engine::AudioSource* source = WeaponSource.Get();
    if (!weapon || !source) return;
    source->Clip = weapon->RandomFireSounds
                       ? Core::ListRandomExtensions::SimpleRandom(weapon->RandomFireSoundsList).value_or(nullptr)
                       : weapon->FireSound;
    source->Stop();
    source->SetTime(0);
    source->Play();
    // Uses the base pitch and volume of the shot before, or 1 and 0.7 at the first, as the new
    // ones are stored after it.
    UpdateWeaponSound();
    weaponFireBasePitch = weapon->FireSoundPitchMlp;
    weaponFireVolume = weapon->FireSoundVolume;
}

void Sfx::OnWeaponTrigger(Gameplay::Weapon* weapon, Gameplay::WeaponTriggers trigger) {
    if (!weapon || trigger != Gameplay::WeaponTriggers::Show || !weapon->ShowSound) return;
    Engine::AudioSource::PlayClipAtPoint(weapon->ShowSound, transform().position());
}

}  // namespace Classes::Impl::Presentation
