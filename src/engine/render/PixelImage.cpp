#include "engine/render/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <limits>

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
    if (w > PixelImage::MaxSide || h > PixelImage::MaxSide || size_t(w) * size_t(h) > PixelImage::MaxPixels)
        return fmt::format("{} x {} pixels is larger than the {} x {} and {} pixels a picture may have", w, h,
                           PixelImage::MaxSide, PixelImage::MaxSide, PixelImage::MaxPixels);
    return {};
}

}  // namespace

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& file) {
    std::string error;
    auto bytes = ReadPictureFile(file, error);
    int w = 0, h = 0, channels = 0;
    if (bytes && !stbi_info_from_memory(bytes->data(), int(bytes->size()), &w, &h, &channels))
        error = stbi_failure_reason();
    else if (bytes)
        error = SizeProblem(w, h);
    stbi_uc* data = nullptr;
    if (error.empty()) {
        stbi_set_flip_vertically_on_load(1);
        data = stbi_load_from_memory(bytes->data(), int(bytes->size()), &w, &h, &channels, 4);
        if (!data) error = stbi_failure_reason();
        else if (!SizeProblem(w, h).empty()) error = "the picture's size changed while decoding";
    }
    if (!error.empty()) {
        if (data) stbi_image_free(data);
        Log::Error("{}: picture cannot be loaded ({})", file.string(), error);
        return std::nullopt;
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return image;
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
