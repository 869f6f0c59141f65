/*
 * Copies a sprite's rectangle out of its atlas, or hands back the whole image when the rectangle
 * covers it.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/Resources.h"

namespace Engine {

// A zero or negative size means the whole texture, whatever the origin says.
bool Sprite::FillsTexture(int width, int height) const {
    return Rect.z <= 0 || Rect.w <= 0 || (Rect.x <= 0 && Rect.y <= 0 && int(Rect.z) >= width && int(Rect.w) >= height);
}

std::optional<PixelImage> Sprite::CutOut(const Resources& resources) const {
    auto atlas = PixelImage::Load(resources.ContentDirectory() / Texture);
    if (!atlas || FillsTexture(atlas->width, atlas->height)) return atlas;
    const int x0 = std::clamp(int(Rect.x), 0, atlas->width - 1), y0 = std::clamp(int(Rect.y), 0, atlas->height - 1);
    PixelImage out;
    // Limits the size to what remains past the origin: x0 = 90 and a width of 20 in a 100 pixel
    // atlas leave 10.
    out.width = std::min(int(Rect.z), atlas->width - x0);
    out.height = std::min(int(Rect.w), atlas->height - y0);
    out.pixels.reserve(size_t(out.width) * out.height * 4);
    // Atlas rows are wider than the cut or start elsewhere, so each row is copied separately, at 4
    // bytes a pixel.
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = atlas->At(x0, y0 + y);
        out.pixels.insert(out.pixels.end(), row, row + size_t(out.width) * 4);
    }
    return out;
}

}  // namespace Engine
