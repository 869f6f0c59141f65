/*
 * Checks that the path is a regular file, then its first bytes, then the layout the decoder
 * reports, and only after that reads samples. Each refusal fills the error text and returns
 * nothing, and the handle closes itself on every path.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace Engine {
namespace {

constexpr sf_count_t ChunkFrames = 4096;

/// Only the containers the game ships are handed to the decoder.
bool HasKnownSignature(const std::filesystem::path& file) {
    char head[12] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    if (in.gcount() < 4) return false;
    // WAVE needs all 12 bytes, as its second tag starts at byte 8; the other two formats are told
    // by the first four.
    bool wave = in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    return wave || std::memcmp(head, "OggS", 4) == 0 || std::memcmp(head, "fLaC", 4) == 0;
}

struct CloseSoundFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::optional<DecodedSound> SoundFile::Decode(const std::filesystem::path& file, std::string& error, size_t maxSamples) {
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined is reported as
    // missing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    if (!HasKnownSignature(file)) {
        error = "not a WAV, OGG or FLAC file";
        return std::nullopt;
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, CloseSoundFile> sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > MaxChannels || info.samplerate < 1 || info.samplerate > MaxSampleRate) {
        error = "unsupported layout (" + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz)";
        return std::nullopt;
    }
    DecodedSound decoded;
    decoded.channels = info.channels;
    decoded.sampleRate = info.samplerate;
    const size_t chunk = size_t(ChunkFrames) * size_t(info.channels);
    for (;;) {
        size_t used = decoded.samples.size();
        decoded.samples.resize(used + chunk);
        sf_count_t read = sf_readf_float(sound.get(), decoded.samples.data() + used, ChunkFrames);
        // Cuts the chunk back to what was read: 1000 stereo frames grow the vector by 8192 samples
        // and leave 2000. A negative count is taken as zero.
        decoded.samples.resize(used + size_t(std::max<sf_count_t>(read, 0)) * size_t(info.channels));
        // Tested after each chunk, so the samples held exceed the cap by at most one chunk;
        // exactly the cap is accepted.
        if (decoded.samples.size() > maxSamples) {
            error = "longer than " + std::to_string(maxSamples) + " samples, the most a sound may have";
            return std::nullopt;
        }
        if (read <= 0) break;
    }
    decoded.samples.shrink_to_fit();
    return decoded;
}

}  // namespace Engine
