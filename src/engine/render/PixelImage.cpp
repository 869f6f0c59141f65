#include "engine/render/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/Log.h"

namespace Engine {

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("{}: picture cannot be loaded ({})", file.string(), stbi_failure_reason());
        return std::nullopt;
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + size_t(w) * h * 4);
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
