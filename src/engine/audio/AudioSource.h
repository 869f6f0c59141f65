#pragma once
// Plays clips: Play (restarts), PlayDelayed (starts after a delay on the real-time clock),
// PlayOneShot (overlapping, not stopped by Play), Stop, Pause; pitch, volume, mute, looping,
// the playback time (read and seek), the mixer group it goes through, and whether a paused
// listener pauses it. Timing runs in the engine, so it is the same with or without a device.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

namespace Engine {

class AudioSource final : public Component {
    RAILSHOT_TYPE(AudioSource, "Engine.AudioSource")

public:
    std::shared_ptr<AudioClip> Clip;
    std::shared_ptr<AudioMixerGroup> OutputAudioMixerGroup;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    bool Mute = false;
    bool PlayOnAwake = true;
    bool IgnoreListenerPause = false;
    float SpatialBlend = 0;  // 0: plain stereo, 1: positioned in the world
    float MinDistance = 1;
    float MaxDistance = 500;

    void Visit(FieldVisitor& v) override;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    /// Playing or waiting for a delayed start (not when paused or finished).
    bool isPlaying() const;
    /// Seconds into the clip of the main voice.
    float time() const;
    void SetTime(float seconds);

    /// A one-shot at a world position with a positioned sound.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t voice = 0;
    std::vector<uint32_t> oneShots;
    float pendingTime = 0;  // a seek before play
};

}  // namespace Engine
