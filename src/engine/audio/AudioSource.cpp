/*
 * Turns a component's settings and calls into requests to the audio service and keeps the ids it
 * gets back: one main voice, replaced by each play, and a list of one-shots. The service reads
 * volume, pitch and the other settings through the owner reference while a voice runs, so changing
 * them needs no restart. The listener's global pause is forwarded to the same service.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/render/RenderList.h"

namespace Engine {

void AudioSource::Visit(FieldVisitor& v) {
    v("Clip", Clip);
    v("OutputAudioMixerGroup", OutputAudioMixerGroup);
    v("Volume", Volume);
    v("Pitch", Pitch);
    v("Loop", Loop);
    v("Mute", Mute);
    v("PlayOnAwake", PlayOnAwake);
    v("IgnoreListenerPause", IgnoreListenerPause);
    v("SpatialBlend", SpatialBlend);
    v("MinDistance", MinDistance);
    v("MaxDistance", MaxDistance);
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float seconds) {
    AudioService& audio = AudioService::Get();
    // The old voice ends even when no clip is set; one-shots are left running.
    audio.Stop(voice);
    voice = 0;
    if (!Clip) return;
    AudioService::StartRequest request;
    request.clip = Clip;
    request.owner = this;
    request.delay = seconds;
    // A stored seek serves one start only, so the next play begins at zero again.
    request.startTime = pendingTime;
    pendingTime = 0;
    voice = audio.Start(std::move(request));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    AudioService& audio = AudioService::Get();
    // Drops the ids of one-shots that have ended, so the list does not grow with every call.
    std::erase_if(oneShots, [&](uint32_t id) { return !audio.Exists(id); });
    AudioService::StartRequest request;
    request.clip = std::move(clip);
    request.owner = this;
    request.volumeScale = volumeScale;
    request.oneShot = true;
    oneShots.push_back(audio.Start(std::move(request)));
}

void AudioSource::Stop() {
    if (!Runtime::HasCurrent()) return;
    AudioService& audio = AudioService::Get();
    audio.Stop(voice);
    voice = 0;
    for (uint32_t id : oneShots) audio.Stop(id);
    oneShots.clear();
}

void AudioSource::Pause() {
    AudioService& audio = AudioService::Get();
    audio.SetPaused(voice, true);
    for (uint32_t id : oneShots) audio.SetPaused(id, true);
}

void AudioSource::UnPause() {
    AudioService& audio = AudioService::Get();
    audio.SetPaused(voice, false);
    for (uint32_t id : oneShots) audio.SetPaused(id, false);
}

bool AudioSource::isPlaying() const { return voice && AudioService::Get().IsPlaying(voice); }

float AudioSource::time() const {
    AudioService& audio = AudioService::Get();
    // Once the clip has finished its voice is gone, and this returns the stored seek, which is
    // zero unless SetTime was called since.
    return audio.Exists(voice) ? audio.Time(voice) : pendingTime;
}

void AudioSource::SetTime(float seconds) {
    AudioService& audio = AudioService::Get();
    if (audio.Exists(voice)) audio.SetTime(voice, seconds);
    else pendingTime = std::max(0.0f, seconds);
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
    if (!clip) return;
    AudioService::StartRequest request;
    request.clip = std::move(clip);
    request.volumeScale = volume;
    request.positioned = true;
    request.oneShot = true;
    request.position = position;
    // The request has no owner and the id is dropped, so the sound outlives its caller and no
    // source can stop or pause it.
    AudioService::Get().Start(std::move(request));
}

void AudioSource::OnEnable() {
    // Runs on each enable, so switching the component off and on restarts the clip.
    if (PlayOnAwake && Clip) Play();
}

void AudioSource::OnDisable() {
    // The service may already be gone when the runtime shuts down.
    if (Runtime::HasCurrent() && Runtime::Current().FindService<AudioService>()) Stop();
}

void AudioListener::SetPause(bool paused) { AudioService::Get().SetListenerPaused(paused); }
bool AudioListener::pause() { return AudioService::Get().ListenerPaused(); }

}  // namespace Engine
