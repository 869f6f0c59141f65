/*
 * Decodes a sound and tracks its load state. Immediate and background loading share DecodeFile,
 * which touches no member, and Apply, which stores the result on the thread calling LoadAudioData.
 * The version rises whenever samples are set or dropped.
 */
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

namespace {

std::string FullPath(const std::string& file) {
    std::filesystem::path dir = Runtime::HasCurrent() ? Runtime::Current().GetResources().ContentDirectory()
                                                      : Resources::DefaultContentDirectory();
    return (dir / file).string();
}

}  // namespace

AudioClip::Decoded AudioClip::DecodeFile(std::string path, bool empty) {
    // The preset error is what gets logged when decoding is skipped for an empty name.
    Decoded decoded{std::move(path), "no file named", std::nullopt};
    if (!empty) decoded.data = SoundFile::Decode(decoded.path, decoded.error);
    return decoded;
}

bool AudioClip::LoadAudioData() {
    if (state == AudioDataLoadState::Loaded) return true;
    // Failure is final, so repeated plays neither decode nor log again.
    if (state == AudioDataLoadState::Failed) return false;
    // Waits for the worker if needed; get() also leaves the future invalid, so a load after an
    // unload decodes afresh.
    if (background.valid()) return Apply(background.get());
    state = AudioDataLoadState::Loading;
    return Apply(DecodeFile(FullPath(File), File.empty()));
}

void AudioClip::LoadAudioDataInBackground() {
    if (state != AudioDataLoadState::Unloaded) return;
    state = AudioDataLoadState::Loading;
    // The path is built here on the calling thread, and the worker gets its own copy, so it never
    // reads the clip.
    background = std::async(std::launch::async, DecodeFile, FullPath(File), File.empty());
}

bool AudioClip::Apply(Decoded decoded) {
    if (!decoded.data) {
        Log::Error("{}: sound cannot be loaded ({})", decoded.path, decoded.error);
        state = AudioDataLoadState::Failed;
        return false;
    }
    samples = std::move(decoded.data->samples);
    channels = decoded.data->channels;
    sampleRate = decoded.data->sampleRate;
    state = AudioDataLoadState::Loaded;
    ++version;
    return true;
}

void AudioClip::UnloadAudioData() {
    // A clip made from samples has no file to reload from, so it keeps them.
    if (File.empty() || state != AudioDataLoadState::Loaded) return;
    samples.clear();
    samples.shrink_to_fit();
    state = AudioDataLoadState::Unloaded;
    ++version;
}

float AudioClip::Length() const {
    if (state != AudioDataLoadState::Loaded || channels <= 0 || sampleRate <= 0) return 0;
    // Samples are interleaved: 88200 of them in 2 channels make 44100 frames, which last 1 second
    // at 44100 Hz.
    return float(samples.size() / size_t(channels)) / float(sampleRate);
}

}  // namespace Engine
