/*
 * Turns picture files into RGBA8 images and back through stb_image and stb_image_write. Load reads
 * the bytes and hands them to Decode, which checks file size, PNG chunk lengths, header dimensions
 * and TGA data length in that order before the full decode. A problem there becomes one log line
 * and an empty result. EncodePng and SavePng start from the same bottom-up rows and flip them,
 * because PNG stores the top row first.
 */
#include "engine/render/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <string_view>

#include "engine/Log.h"

namespace Engine {

namespace {

std::optional<std::vector<stbi_uc>> ReadPictureFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // stb_image takes the length as an int, hence the second limit.
    if (size > PixelImage::MaxFileBytes || size > uintmax_t(std::numeric_limits<int>::max())) {
        error = "the file is larger than " + std::to_string(PixelImage::MaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::vector<stbi_uc> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

/// Empty when a picture of that size may be decoded.
std::string SizeProblem(int w, int h) {
    if (w <= 0 || h <= 0) return "no pixels";
    // The sides and the total are limited separately: 8192 x 2048 just fits, while 8192 x 4096 has
    // sides within bounds but too many pixels.
    if (w > PixelImage::MaxSide || h > PixelImage::MaxSide || size_t(w) * size_t(h) > PixelImage::MaxPixels)
        return fmt::format("{} x {} pixels is larger than the {} x {} and {} pixels a picture may have", w, h,
                           PixelImage::MaxSide, PixelImage::MaxSide, PixelImage::MaxPixels);
    return {};
}

/// stb_image sizes its PNG buffers from the chunk lengths before it reads them: each chunk must
/// lie inside the file.
std::string PngChunkProblem(std::span<const uint8_t> bytes) {
    static const stbi_uc signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(std::begin(signature), std::end(signature), bytes.begin())) return {};
    // Chunks follow the 8-byte signature, each with 4 bytes of length, 4 of type, the data and 4
    // of checksum, so 12 bytes come on top of the data.
    size_t pos = 8;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 12) return fmt::format("the PNG chunk at byte {} is cut off", pos);
        // Big-endian: 00 00 00 0D is 13, so after a first chunk at byte 8 the next one starts at 8
        // + 12 + 13 = 33.
        size_t length = size_t(bytes[pos]) << 24 | size_t(bytes[pos + 1]) << 16 | size_t(bytes[pos + 2]) << 8 | bytes[pos + 3];
        // Comparing with what is left, rather than adding length to pos, cannot wrap around; the
        // test above guarantees at least 12 bytes here.
        if (length > bytes.size() - pos - 12) return fmt::format("the PNG chunk at byte {} runs past the end of the file", pos);
        bool end = std::equal(bytes.begin() + long(pos) + 4, bytes.begin() + long(pos) + 8, "IEND");
        pos += 12 + length;
        if (end) break;
    }
    return {};
}

/// stb_image takes a file that none of its other formats claims for a TGA, and fills the pixels
/// an uncompressed TGA lacks: a header of a few bytes could ask for tens of megabytes of
/// made-up picture. The pixel data such a file declares must be in it.
std::string TgaDataProblem(std::span<const uint8_t> bytes, int w, int h) {
    static const std::string_view otherSignatures[] = {"\x89PNG", "\xFF\xD8", "BM", "GIF", "8BPS", "\x53\x80\xF6\x34",
                                                       "P5", "P6", "#?"};
    const std::string_view start(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 4));
    for (std::string_view signature : otherSignatures)
        if (start.starts_with(signature)) return {};
    if (bytes.size() < 18) return {};
    const int type = bytes[2];
    if (type < 1 || type > 3) return {};  // run-length encoded or not a TGA
    // Rounds up to whole bytes: 15 bits take 2.
    auto bytesOf = [](int bits) { return uint64_t(bits + 7) / 8; };
    // Header, identification field and pixels: a 100 x 100 picture at 24 bits without an
    // identification field needs 18 + 30000 = 30018 bytes.
    uint64_t needed = 18 + uint64_t(bytes[0]) + uint64_t(w) * uint64_t(h) * bytesOf(bytes[16]);
    // The entry count is little-endian; 256 entries of 24 bits add 768 bytes.
    if (type == 1) needed += uint64_t(bytes[5] | bytes[6] << 8) * bytesOf(bytes[7]);  // the palette
    if (needed > bytes.size())
        return fmt::format("the TGA's {} x {} pixels need {} bytes, the file has {}", w, h, needed, bytes.size());
    return {};
}

std::string DecoderProblem() {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : "not a picture";
}

}  // namespace

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& file) {
    std::string error;
    auto bytes = ReadPictureFile(file, error);
    if (!bytes) {
        Log::Error("{}: picture cannot be loaded ({})", file.string(), error);
        return std::nullopt;
    }
    return Decode(*bytes, file.string());
}

std::optional<PixelImage> PixelImage::Decode(std::span<const uint8_t> bytes, const std::string& what) {
    auto fail = [&](const std::string& problem) -> std::optional<PixelImage> {
        Log::Error("{}: picture cannot be loaded ({})", what, problem);
        return std::nullopt;
    };
    if (bytes.size() > MaxFileBytes || bytes.size() > size_t(std::numeric_limits<int>::max()))
        return fail("the file is larger than " + std::to_string(MaxFileBytes >> 20) + " MB");
    if (std::string chunks = PngChunkProblem(bytes); !chunks.empty()) return fail(chunks);
    int w = 0, h = 0, channels = 0;
    // Reads the dimensions without decoding, so an oversized picture is refused before memory for
    // its pixels is allocated.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) return fail(DecoderProblem());
    if (std::string size = SizeProblem(w, h); !size.empty()) return fail(size);
    if (std::string data = TgaDataProblem(bytes, w, h); !data.empty()) return fail(data);
    // This switch is global in stb_image, so it is set before each decode; it puts the bottom row
    // first.
    stbi_set_flip_vertically_on_load(1);
    // Asks for 4 channels whatever the file holds, which the copy below relies on. The pointer
    // frees stb_image's buffer on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h,
                                                                         &channels, 4),
                                                   &stbi_image_free);
    if (!data) return fail(DecoderProblem());
    // The decoder writes w and h again, and the copy is sized by them.
    if (!SizeProblem(w, h).empty()) return fail("the picture's size changed while decoding");
    PixelImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data.get(), data.get() + size_t(w) * size_t(h) * 4);
    return image;
}

std::vector<uint8_t> PixelImage::EncodePng() const {
    std::vector<uint8_t> png;
    // The writer reads width * height * 4 bytes from the buffer, so a mismatch has to stop here.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * height * 4) return png;
    // Appends, so the output is complete however many pieces the writer delivers.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) png.clear();
    // The write flip is global too; resetting it keeps it from leaking into other writes.
    stbi_flip_vertically_on_write(0);
    return png;
}

bool PixelImage::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * height * 4) {
        error = "empty picture";
        return false;
    }
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace Engine
