#pragma once
// The level music and the weapon sounds.
//
// Music: while a map loads the lift loop plays; when a run starts, the map's track is started so
// that its first strong beat lands on the run's first kick (or, without beat sync, a second
// before its first beat), fades in, and loops back shortly before its end point. Whenever the
// time scale differs from the slow-motion phase's start value the music goes through the
// slow-motion mixer group, whose "Cutoff" falls with the time scale. The music source ignores
// the listener pause, so muted music keeps its timing.
//
// Weapons: every shot plays the weapon's fire sound (or a random one of its list) on
// WeaponSource, whose pitch then follows the fire animation's speed and the time scale; showing
// a weapon plays its show sound once at this object. Also holds the listener paused while the
// user's sound switch is off.
#include <memory>
#include <vector>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class AudioSource;
}

namespace Classes::Impl::Gameplay {
class Weapon;
class IWeaponHitReceiver;
}  // namespace Classes::Impl::Gameplay

namespace Classes::Impl::Presentation {

class MusicInfo;

class Sfx final : public Core::SingletonBehaviour<Sfx> {
    RAILSHOT_TYPE(Sfx, "Classes.Impl.Presentation.Sfx")

public:
    Engine::Ref<Engine::AudioSource> MusicSource;
    /// Low-pass cutoff (hertz) at normal speed and at full slow motion.
    float MusicCutoffMax = Engine::AudioMixerGroup::OpenCutoff;
    float MusicCutoffMin = 1500;
    std::shared_ptr<Engine::AudioMixerGroup> MusicSlowMoMixer;
    std::shared_ptr<Engine::AudioClip> ElevatorMusic;
    float ElevatorMusicVoplume = 0.6f;
    /// Switches all music handling off.
    bool MusicMuted = false;
    Engine::Ref<Engine::AudioSource> WeaponSource;

    /// Seconds of fade-in of a level track, and of the pitch and volume drop at a finish.
    static constexpr float MusicFadeInTime = 0.7f;
    static constexpr float MusicFinishFadeTime = 0.3f;

    void Visit(Engine::FieldVisitor& v) override;
    /// A tuning container with nothing to tune: its group shows that the sounds are running.
    static void DeclareTuning(Core::CVarDeclarations<Sfx>&) {}
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    float WeaponFireBasePitch() const { return weaponFireBasePitch; }
    float WeaponFireVolume() const { return weaponFireVolume; }
    float MusicDefaultVolume() const { return musicDefaultVolume; }

    struct MusicStart {
        float delay = 0;  // seconds of audio time before the track starts
        float start = 0;  // seconds into the track it starts from
    };
    /// Where and when a track starts so that its first beat meets the run's first kick.
    static MusicStart SyncedStart(float kickTime, float beatTime);
    /// The cutoff at time scale `timeScale` between the phase's start and slow-motion values.
    float SlowMoCutoff(float timeScale, float startTimeScale, float slowTimeScale) const;

private:
    void OnFire(Gameplay::Weapon* weapon, const std::vector<Gameplay::IWeaponHitReceiver*>& receivers);
    void OnWeaponTrigger(Gameplay::Weapon* weapon, Gameplay::WeaponTriggers trigger);
    void OnMapWillLoad();
    void PreloadLoadingTrack();
    void OnStateChanged();
    void StartLevelMusic();
    void PlayLevelTrack(const MusicInfo& music, float delay, float start);
    void FadeOutOnFinish();
    /// While the weapon source plays: pitch and volume from the held weapon and the time scale.
    void UpdateWeaponSound();
    void UpdateMusicLoop();
    void UpdateSlowMoFilter();

    // Copied from the last weapon that fired; they take effect from the frame after the shot.
    float weaponFireBasePitch = 1;
    float weaponFireVolume = 0.7f;
    float musicDefaultVolume = 1;
};

}  // namespace Classes::Impl::Presentation
