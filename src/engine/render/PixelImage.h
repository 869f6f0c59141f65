#pragma once
// Pictures on the CPU: RGBA8 pixels, rows bottom to top (OpenGL's order). Reads PNG, JPEG,
// TGA and BMP files; writes PNG.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct PixelImage {
    /// Larger pictures are refused before they are decoded (sizes come from the file's header).
    static constexpr int MaxSide = 8192;
    static constexpr size_t MaxPixels = size_t{1} << 24;  // 64 MB of RGBA, e.g. 4096 x 4096
    static constexpr uintmax_t MaxFileBytes = uintmax_t{64} << 20;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, first row at the bottom

    /// The picture in `file`, or none after one error line naming the file.
    static std::optional<PixelImage> Load(const std::filesystem::path& file);
    /// The picture in the bytes of a picture file (`what` names it in the error line), or none.
    static std::optional<PixelImage> Decode(std::span<const uint8_t> bytes, const std::string& what);
    /// The bytes of a PNG file of the picture; empty for an empty picture.
    std::vector<uint8_t> EncodePng() const;
    /// Writes a PNG; false (and `error` set) when the file cannot be written.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
    /// RGBA of pixel (x, y), origin at the bottom left.
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

}  // namespace Engine
