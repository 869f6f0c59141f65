#include "engine/audio/AudioClip.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/audio/SoundFile.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string file) {
    auto clip = std::make_shared<AudioClip>();
    clip->File = std::move(file);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> interleaved, int channelCount, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples = std::move(interleaved);
    clip->channels = std::max(1, channelCount);
    clip->sampleRate = std::max(1, rate);
    clip->state = AudioDataLoadState::Loaded;
    ++clip->version;
    return clip;
}

bool AudioClip::LoadAudioData() {
    if (state == AudioDataLoadState::Loaded) return true;
    if (state == AudioDataLoadState::Failed) return false;
    state = AudioDataLoadState::Loading;
    std::filesystem::path dir = Runtime::HasCurrent() ? Runtime::Current().GetResources().ContentDirectory()
                                                      : Resources::DefaultContentDirectory();
    std::string path = (dir / File).string();
    std::string error = "no file named";
    auto decoded = File.empty() ? std::nullopt : SoundFile::Decode(path, error);
    if (!decoded) {
        Log::Error("{}: sound cannot be loaded ({})", path, error);
        state = AudioDataLoadState::Failed;
        return false;
    }
    samples = std::move(decoded->samples);
    channels = decoded->channels;
    sampleRate = decoded->sampleRate;
    state = AudioDataLoadState::Loaded;
    ++version;
    return true;
}

void AudioClip::UnloadAudioData() {
    if (File.empty() || state != AudioDataLoadState::Loaded) return;
    samples.clear();
    samples.shrink_to_fit();
    state = AudioDataLoadState::Unloaded;
    ++version;
}

float AudioClip::Length() const {
    if (state != AudioDataLoadState::Loaded || channels <= 0 || sampleRate <= 0) return 0;
    return float(samples.size() / size_t(channels)) / float(sampleRate);
}

}  // namespace Engine
