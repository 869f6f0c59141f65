#pragma once
// The audio service: owns the OpenAL device, context, buffers, sources and filters, and the
// voices the sources play. Voices advance on the unscaled clock in the Render phase, with or
// without a device: headless runs open none, and a machine without a device says so once and
// continues silent. The loopback device renders samples on request (tests).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Runtime.h"

namespace Engine {

class AudioClip;
class AudioSource;

enum class AudioDevice { None, Default, Loopback };

class AudioService final : public RuntimeService, public FrameSystem {
public:
    /// The default device, or none when the runtime is headless.
    explicit AudioService(Runtime& runtime);
    AudioService(Runtime& runtime, AudioDevice device);
    ~AudioService() override;

    static AudioService& Get();
    AudioDevice Device() const { return device; }

    struct StartRequest {
        std::shared_ptr<AudioClip> clip;
        Ref<AudioSource> owner;  // parameters come from it; empty for a one-shot at a point
        float delay = 0;
        float startTime = 0;
        float volumeScale = 1;
        bool oneShot = false;     // never loops
        bool positioned = false;  // one-shots at a point
        Vector3 position{0, 0, 0};
    };
    uint32_t Start(StartRequest request);
    void Stop(uint32_t voice);
    void SetPaused(uint32_t voice, bool paused);
    /// Scheduled or playing, and not paused by its source.
    bool IsPlaying(uint32_t voice) const;
    bool Exists(uint32_t voice) const;
    float Time(uint32_t voice) const;
    void SetTime(uint32_t voice, float seconds);
    size_t VoiceCount() const { return voices.size(); }

    void SetListenerPaused(bool paused) { listenerPaused = paused; }
    bool ListenerPaused() const { return listenerPaused; }

    /// Advances every voice by `seconds` of real time and updates the device.
    void Advance(float seconds);
    void RunPhase(FramePhase phase, Runtime& runtime) override;

    /// Loopback only: the next `frames` stereo frames at 48 kHz, interleaved.
    std::vector<float> RenderSamples(int frames);
    static constexpr int LoopbackRate = 48000;

    struct OpenAl;
    struct Voice;

private:
    Voice* Find(uint32_t id);
    const Voice* Find(uint32_t id) const;
    void Sync(Voice& voice);
    void Release(Voice& voice);

    Runtime& runtime;
    AudioDevice device = AudioDevice::None;
    std::unique_ptr<OpenAl> al;
    std::vector<std::unique_ptr<Voice>> voices;
    uint32_t nextId = 1;
    bool listenerPaused = false;
};

}  // namespace Engine
