#pragma once
// A sound: a WAV, OGG or FLAC file under the content folder, decoded to 32-bit float samples.
// Loading is deferred unless PreloadAudioData is set: the data is decoded on the first play
// or on LoadAudioData(), or on a worker thread from LoadAudioDataInBackground() (then the first
// play or LoadAudioData() takes its result, waiting for it if need be). A file that cannot be
// decoded gives one error line and plays silence for its (zero) length.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/EnumNames.h"
#include "engine/audio/SoundFile.h"

namespace Engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip final : public Asset {
    RAILSHOT_TYPE(AudioClip, "Engine.AudioClip")

public:
    std::string File;  // relative to the content folder
    bool PreloadAudioData = false;

    void Visit(FieldVisitor& v) override {
        v("File", File);
        v("PreloadAudioData", PreloadAudioData);
    }

    /// A clip for a file path relative to the content folder (not loaded yet).
    static std::shared_ptr<AudioClip> FromFile(std::string file);
    /// A clip made of samples in code (tests, generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> interleaved, int channels, int sampleRate);

    /// Decodes the file now; false when it cannot be (reported once).
    bool LoadAudioData();
    /// Starts decoding the file on a worker thread, for a clip that will play soon; the state
    /// is Loading until LoadAudioData() (or the first play) takes the samples.
    void LoadAudioDataInBackground();
    void UnloadAudioData();
    AudioDataLoadState LoadState() const { return state; }

    /// Seconds; 0 until loaded.
    float Length() const;
    int Channels() const { return channels; }
    int Frequency() const { return sampleRate; }
    const std::vector<float>& Samples() const { return samples; }
    /// Changes when the samples change (the audio device re-uploads).
    uint64_t Version() const { return version; }

private:
    struct Decoded {
        std::string path;
        std::string error;
        std::optional<DecodedSound> data;
    };
    static Decoded DecodeFile(std::string path, bool empty);
    bool Apply(Decoded decoded);

    std::future<Decoded> background;
    std::vector<float> samples;
    int channels = 1;
    int sampleRate = 44100;
    AudioDataLoadState state = AudioDataLoadState::Unloaded;
    uint64_t version = 0;
};

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::AudioDataLoadState, "Unloaded", "Loading", "Loaded", "Failed");
