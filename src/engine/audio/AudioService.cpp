/*
 * Keeps a list of voices whose position in their clip is counted in software, and mirrors them
 * onto OpenAL sources when a device is open. Start appends a voice and syncs it at once; in the
 * Render phase Advance then moves the clocks, erases finished voices and places the listener. Sync
 * creates a voice's source and pushes volume, pitch, position and filter to it; without a device
 * it returns at once, so timing does not depend on one. Callers hold ids, which stop resolving
 * once their voice is gone.
 */
#include "engine/audio/AudioService.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderList.h"

namespace Engine {

/// The OpenAL objects: device, context, and one buffer per clip version.
struct AudioService::OpenAl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool efx = false;
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        uint64_t version = 0;
        ALuint id = 0;
    };
    // Keyed by address, with entries kept until shutdown. The weak pointer in each entry tells a
    // new clip at a reused address from the old one.
    std::map<const AudioClip*, Buffer> buffers;

    // Buffers are deleted while the context is still current, and the context goes before the
    // device it was created on.
    ~OpenAl() {
        for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        Buffer& b = buffers[clip.get()];
        // Reuses the upload only for the same clip object at the same version; otherwise the
        // existing buffer id is filled again.
        if (b.id && b.clip.lock() == clip && b.version == clip->Version()) return b.id;
        if (!b.id) alGenBuffers(1, &b.id);
        b.clip = clip;
        b.version = clip->Version();
        // 16-bit PCM: what every OpenAL implementation accepts.
        std::vector<int16_t> pcm(clip->Samples().size());
        // Clamping first keeps samples beyond full scale from overflowing 16 bits; 0.5 becomes
        // 16383, as the cast truncates.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(std::clamp(clip->Samples()[i], -1.0f, 1.0f) * 32767.0f);
        ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        if (clip->Channels() > 2) {  // keep the first two channels
            std::vector<int16_t> stereo;
            // With six channels f runs 0, 6, 12 and samples f and f + 1 are kept; an incomplete
            // last frame is dropped.
            for (size_t f = 0; f + size_t(clip->Channels()) <= pcm.size(); f += size_t(clip->Channels()))
                stereo.insert(stereo.end(), {pcm[f], pcm[f + 1]});
            pcm = std::move(stereo);
            format = AL_FORMAT_STEREO16;
        }
        alBufferData(b.id, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->Frequency());
        return b.id;
    }
};

struct AudioService::Voice {
    uint32_t id = 0;
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> owner;
    bool hasOwner = false;
    bool positioned = false;
    bool oneShot = false;
    Vector3 position{0, 0, 0};
    float volumeScale = 1;
    float delay = 0;
    float time = 0;
    bool paused = false;          // by its source
    bool held = false;            // by the listener pause
    bool finished = false;
    ALuint source = 0;
    ALuint filter = 0;
    bool started = false;         // the device source was told to play
    // Started during the current frame: the frame's time passed before it was asked for, so
    // the first advance leaves its position and its delay as they are.
    bool fresh = true;
};

namespace {

std::unique_ptr<AudioService::OpenAl> OpenDevice(AudioDevice kind) {
    auto d = std::make_unique<AudioService::OpenAl>();
    if (kind == AudioDevice::Loopback) {
        d->device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!d->device) return nullptr;
        // A zero-terminated list of key and value pairs. Stereo float must match the buffer that
        // RenderSamples hands to the renderer.
        ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, AudioService::LoopbackRate, 0};
        d->context = alcCreateContext(d->device, attributes);
    } else {
        d->device = alcOpenDevice(nullptr);
        if (!d->device) return nullptr;
        d->context = alcCreateContext(d->device, nullptr);
    }
    // Returning null here destroys d, whose destructor closes whatever was already opened.
    if (!d->context || !alcMakeContextCurrent(d->context)) return nullptr;
    d->efx = alcIsExtensionPresent(d->device, "ALC_EXT_EFX") == ALC_TRUE;
    return d;
}

/// The engine is left-handed, OpenAL right-handed: z flips.
void ToAl(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

AudioService::AudioService(Runtime& rt) : AudioService(rt, rt.Options().headless ? AudioDevice::None : AudioDevice::Default) {}

AudioService::AudioService(Runtime& rt, AudioDevice requested) : runtime(rt) {
    if (requested != AudioDevice::None) {
        al = OpenDevice(requested);
        if (al) {
            // Set only on success, so Device() reports None after a failed open.
            device = requested;
        } else {
            al.reset();
            Log::Warning("no audio device could be opened; the game continues without sound");
        }
    }
    // Registered even without a device, because voices must still advance and finish.
    runtime.AddSystem(FramePhase::Render, this);
}

AudioService::~AudioService() {
    runtime.RemoveSystem(this);
    // Sources and filters must go while the context exists; the al member is destroyed only after
    // this body has run.
    for (auto& v : voices) Release(*v);
    voices.clear();
}

AudioService& AudioService::Get() { return Runtime::Current().Service<AudioService>(); }

AudioService::Voice* AudioService::Find(uint32_t id) {
    for (auto& v : voices)
        if (v->id == id) return v.get();
    return nullptr;
}

const AudioService::Voice* AudioService::Find(uint32_t id) const {
    return const_cast<AudioService*>(this)->Find(id);
}

uint32_t AudioService::Start(StartRequest request) {
    // Zero stands for no voice, as ids count up from 1.
    if (!request.clip) return 0;
    if (request.clip->LoadState() != AudioDataLoadState::Loaded) request.clip->LoadAudioData();
    auto v = std::make_unique<Voice>();
    v->id = nextId++;
    v->clip = std::move(request.clip);
    v->owner = request.owner;
    // Remembered separately so that a voice whose owner has died can be told from one that never
    // had an owner.
    v->hasOwner = request.owner.IsAlive();
    v->positioned = request.positioned;
    v->oneShot = request.oneShot;
    v->position = request.position;
    v->volumeScale = request.volumeScale;
    v->delay = std::max(0.0f, request.delay);
    v->time = std::clamp(request.startTime, 0.0f, v->clip->Length());
    voices.push_back(std::move(v));
    // A voice without delay is started on the device here rather than at the next Advance.
    Sync(*voices.back());
    return voices.back()->id;
}

void AudioService::Release(Voice& v) {
    if (!al) return;
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    if (v.filter) alDeleteFilters(1, &v.filter);
    v.source = v.filter = 0;
}

void AudioService::Stop(uint32_t id) {
    auto it = std::find_if(voices.begin(), voices.end(), [&](auto& v) { return v->id == id; });
    if (it == voices.end()) return;
    Release(**it);
    voices.erase(it);
}

void AudioService::SetPaused(uint32_t id, bool paused) {
    if (Voice* v = Find(id)) {
        v->paused = paused;
        Sync(*v);
    }
}

bool AudioService::IsPlaying(uint32_t id) const {
    const Voice* v = Find(id);
    // A voice held by the listener pause still counts as playing; only its own pause or its end
    // makes this false.
    return v && !v->paused && !v->finished;
}

bool AudioService::Exists(uint32_t id) const { return Find(id) != nullptr; }

float AudioService::Time(uint32_t id) const {
    const Voice* v = Find(id);
    return v ? v->time : 0;
}

void AudioService::SetTime(uint32_t id, float seconds) {
    Voice* v = Find(id);
    if (!v) return;
    v->time = std::clamp(seconds, 0.0f, v->clip->Length());
    if (al && v->source) alSourcef(v->source, AL_SEC_OFFSET, v->time);
}

void AudioService::Advance(float dt) {
    for (auto& vp : voices) {
        Voice& v = *vp;
        AudioSource* owner = v.hasOwner ? v.owner.Get() : nullptr;
        // The owner was destroyed while its voice was running: the voice ends here and the sweep
        // below frees its source.
        if (v.hasOwner && !owner) {
            v.finished = true;
            continue;
        }
        bool ignoresPause = owner && owner->IgnoreListenerPause;
        // Worked out anew on each advance, so a change of the listener pause or of the owner's
        // flag takes effect at the next one.
        v.held = listenerPaused && !ignoresPause;
        if (v.paused || v.held) {
            Sync(v);
            continue;
        }
        float pitch = std::max(0.0f, owner ? owner->Pitch : 1.0f);
        float step = std::exchange(v.fresh, false) ? 0.0f : dt;
        if (v.delay > 0) {
            // What remains of the step after the delay goes to the clip: with 0.1 s of delay left
            // and a step of 0.4, playback moves by 0.3 s at pitch 1.
            float wait = std::min(v.delay, step);
            v.delay -= wait;
            step -= wait;
            if (v.delay > 0) {
                Sync(v);
                continue;
            }
        }
        v.time += step * pitch;
        float length = v.clip->Length();
        bool loop = owner && owner->Loop && !v.oneShot;
        if (v.time >= length) {
            // Keeps the overshoot when looping: 5.5 s in a 2 s clip becomes 1.5. A clip of length
            // zero finishes even when looping, since fmod by zero gives no number.
            if (loop && length > 0) v.time = std::fmod(v.time, length);
            else v.finished = true;
        }
        Sync(v);
    }
    // Erasing waits until the loop above is done, as it would invalidate that loop's iterators.
    // The index stays put after an erase because the next voice moves into the slot.
    for (size_t i = 0; i < voices.size();) {
        if (voices[i]->finished) {
            Release(*voices[i]);
            voices.erase(voices.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (al) {
        // The first listener in the list is the one used; with none, the device keeps the last
        // pose it was given.
        AudioListener* listener = RenderList<AudioListener>::Items().empty() ? nullptr : RenderList<AudioListener>::Items().front();
        if (listener) {
            ALfloat p[3], orientation[6];
            ToAl(listener->transform().position(), p);
            // OpenAL takes the orientation as six floats, the forward vector followed by the up
            // vector.
            ToAl(listener->transform().forward(), orientation);
            ToAl(listener->transform().up(), orientation + 3);
            alListenerfv(AL_POSITION, p);
            alListenerfv(AL_ORIENTATION, orientation);
        }
    }
}

void AudioService::Sync(Voice& v) {
    if (!al) return;
    AudioSource* owner = v.hasOwner ? v.owner.Get() : nullptr;
    bool shouldPlay = !v.paused && !v.held && v.delay <= 0 && !v.finished && v.clip->Length() > 0;
    // The source is created when the voice first has to sound, so a voice waiting out its delay
    // takes none from the device.
    if (!v.source) {
        if (!shouldPlay) return;
        alGenSources(1, &v.source);
        alSourcei(v.source, AL_BUFFER, ALint(al->BufferFor(v.clip)));
        alSourcef(v.source, AL_SEC_OFFSET, v.time);
    }
    float volume = owner ? (owner->Mute ? 0.0f : owner->Volume) : 1.0f;
    // Mute only zeroes the gain; the voice keeps its place and runs on silently.
    alSourcef(v.source, AL_GAIN, std::max(0.0f, volume * v.volumeScale));
    alSourcef(v.source, AL_PITCH, std::max(0.01f, owner ? owner->Pitch : 1.0f));
    alSourcei(v.source, AL_LOOPING, owner && owner->Loop && !v.oneShot ? AL_TRUE : AL_FALSE);
    // SpatialBlend acts as a switch at 0.5, not as a mix. A voice that is not spatial sits at the
    // origin relative to the listener, so moving the listener does not change it.
    bool spatial = v.positioned || (owner && owner->SpatialBlend >= 0.5f);
    alSourcei(v.source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    ALfloat p[3] = {0, 0, 0};
    if (spatial) ToAl(owner ? owner->transform().position() : v.position, p);
    alSourcefv(v.source, AL_POSITION, p);
    if (owner) {
        alSourcef(v.source, AL_REFERENCE_DISTANCE, owner->MinDistance);
        alSourcef(v.source, AL_MAX_DISTANCE, owner->MaxDistance);
    }
    if (al->efx) {
        AudioMixerGroup* group = owner ? owner->OutputAudioMixerGroup.get() : nullptr;
        float gainHF = group ? AudioMixerGroup::HighFrequencyGain(group->Cutoff) : 1.0f;
        if (!v.filter) {
            alGenFilters(1, &v.filter);
            alFilteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        }
        alFilterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
        alFilterf(v.filter, AL_LOWPASS_GAINHF, std::clamp(gainHF, 0.0f, 1.0f));
        alSourcei(v.source, AL_DIRECT_FILTER, ALint(v.filter));  // re-attached after each change
    }
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (shouldPlay && state != AL_PLAYING) {
        // The device can reach the end of the buffer before the voice's clock does. Playing a
        // stopped source starts from the beginning, so the offset is set to the voice's time
        // first.
        if (state == AL_STOPPED && v.started) alSourcef(v.source, AL_SEC_OFFSET, v.time);
        alSourcePlay(v.source);
        v.started = true;
    } else if (!shouldPlay && state == AL_PLAYING) {
        // Paused rather than stopped, so the device keeps its offset and a later play resumes from
        // there.
        alSourcePause(v.source);
    }
}

void AudioService::RunPhase(FramePhase phase, Runtime& rt) {
    if (phase == FramePhase::Render) Advance(rt.GetClock().unscaledDeltaTime());
}

std::vector<float> AudioService::RenderSamples(int frames) {
    // Filled with zeros, so without a loopback device the caller gets silence of the requested
    // length; a negative count gives an empty result.
    std::vector<float> out(size_t(std::max(frames, 0)) * 2);
    if (device != AudioDevice::Loopback || !al || frames <= 0) return out;
    alcRenderSamplesSOFT(al->device, out.data(), frames);
    return out;
}

}  // namespace Engine
