// Decoding sounds: the samples actually in the file count, never the length a header claims.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <fstream>

#include "engine/Runtime.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

using Engine::SoundFile;

namespace {

// Tests write a valid file with libsndfile, patch its raw header bytes where needed, and then
// compare what the decoder returns with the frames really written.
class SoundFileTest : public ::testing::Test {
protected:
    /// A sine of `frames` frames at 8 kHz in the given format.
    std::filesystem::path Write(const std::string& name, int format, int frames, int channels = 1) {
        auto path = folder / name;
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = channels;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        std::vector<float> samples(size_t(frames) * size_t(channels));
        // The index counts samples, not frames, so with two channels the wave runs on across left
        // and right. In a mono file sample 10 is 0.5 * sin(1.0).
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(float(i) * 0.1f);
        sf_writef_float(file, samples.data(), frames);
        sf_close(file);
        return path;
    }
    static std::string Bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Overwrite(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the new bytes are in the
        // file before it is decoded.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    EngineTests::ScopedTempDirectory folder;
};

TEST_F(SoundFileTest, AFlacOfUnknownLengthDecodesToItsRealLength) {
    auto path = Write("unknown.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 3000);
    std::string bytes = Bytes(path);
    ASSERT_EQ(bytes.substr(0, 4), "fLaC");
    // STREAMINFO's 36-bit total sample count (0 = unknown) ends at byte 26.
    bytes[21] = char(bytes[21] & 0xF0);
    // The 36 bits are the low half of byte 21 and these four whole bytes. The high half of byte 21
    // belongs to the sample size and is kept by the mask above.
    for (int i = 22; i < 26; ++i) bytes[size_t(i)] = 0;
    Overwrite(path, bytes);

    std::string error;
    auto sound = SoundFile::Decode(path, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->samples.size(), 3000u);
    EXPECT_EQ(sound->sampleRate, 8000);
    // The tolerance leaves room for rounding to 16 bits.
    EXPECT_NEAR(sound->samples[10], 0.5f * std::sin(1.0f), 1e-3f);

    // The same through a clip, as the game plays it.
    Engine::RuntimeOptions options;
    // Lets the clip below be opened by its bare file name.
    options.contentDirectory = folder.Path();
    Engine::Runtime runtime(options);
    auto clip = Engine::AudioClip::FromFile("unknown.flac");
    ASSERT_TRUE(clip->LoadAudioData());
    // 3000 frames at 8000 Hz are 0.375 s, taken from the decoded samples since the header gives no
    // count.
    EXPECT_FLOAT_EQ(clip->Length(), 3000.0f / 8000.0f);
}

TEST_F(SoundFileTest, AHeaderClaimingMoreThanTheFileHoldsGivesWhatIsThere) {
    auto path = Write("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100, 2);
    std::string bytes = Bytes(path);
    auto data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    // The chunk size is the four bytes after the "data" tag, lowest byte first. The replacement
    // has the same length, so nothing else in the file moves.
    bytes.replace(data + 4, 4, std::string("\xf0\xff\xff\x7f", 4));  // about 2 GB of samples
    Overwrite(path, bytes);

    std::string error;
    auto sound = SoundFile::Decode(path, error);
    ASSERT_TRUE(sound) << error;
    // 100 frames of two channels: samples are counted over all channels.
    EXPECT_EQ(sound->samples.size(), 200u);
    EXPECT_EQ(sound->channels, 2);
}

TEST_F(SoundFileTest, SoundsBeyondTheCapAndOtherFormatsAreRefused) {
    auto wav = Write("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 20000);
    std::string error;
    // The third argument caps the number of samples. 20000 samples fail against 10000 but pass
    // against exactly 20000, so the limit itself is allowed.
    EXPECT_FALSE(SoundFile::Decode(wav, error, 10000));
    EXPECT_NE(error.find("longer than 10000 samples"), std::string::npos) << error;
    EXPECT_TRUE(SoundFile::Decode(wav, error, 20000)) << error;

    // A 40-byte Sun audio header asking for gigabytes never reaches the decoder.
    auto au = folder / "huge.au";
    // The explicit length of 24 is needed because the literal contains zero bytes, at which a
    // plain conversion to a string would stop.
    Overwrite(au, std::string(".snd\0\0\0\x18\x7f\xff\xff\xf0\0\0\0\x03\0\0\x1f\x40\0\0\0\x02", 24) + std::string(16, '\0'));
    EXPECT_FALSE(SoundFile::Decode(au, error));
    EXPECT_EQ(error, "not a WAV, OGG or FLAC file");
    // A missing file gets its own message and is not reported as a wrong format.
    EXPECT_FALSE(SoundFile::Decode(folder / "absent.wav", error));
    EXPECT_EQ(error, "no such file");
}

}  // namespace
