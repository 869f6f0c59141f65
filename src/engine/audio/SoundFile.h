#pragma once
// Decodes a sound file (WAV, OGG Vorbis or FLAC) to interleaved 32-bit float samples. The
// data is read in chunks until the decoder runs dry, so a header's frame count is never
// trusted (damaged headers, streams of unknown length); what exceeds the cap is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct DecodedSound {
    std::vector<float> samples;  // interleaved
    int channels = 1;
    int sampleRate = 44100;
};

class SoundFile {
public:
    /// About three minutes of 48 kHz stereo.
    static constexpr size_t MaxSamples = size_t{1} << 24;
    static constexpr int MaxChannels = 8;
    static constexpr int MaxSampleRate = 384000;

    /// The decoded sound, or nothing with `error` saying why (also when it has more than
    /// `maxSamples` samples, all channels counted).
    static std::optional<DecodedSound> Decode(const std::filesystem::path& file, std::string& error,
                                              size_t maxSamples = MaxSamples);
};

}  // namespace Engine
