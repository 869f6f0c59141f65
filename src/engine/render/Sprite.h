#pragma once
// A picture that is a rectangle of a texture file (an atlas), or the whole file.
#include <optional>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/render/PixelImage.h"

namespace Engine {

class Resources;

class Sprite final : public Asset {
    RAILSHOT_TYPE(Sprite, "Engine.Sprite")

public:
    std::string Texture;  // path relative to the content folder
    /// x, y, width, height in pixels of the texture, origin at its bottom left; a width or
    /// height of 0 takes the whole texture.
    Vector4 Rect{0, 0, 0, 0};

    void Visit(FieldVisitor& v) override {
        v("Texture", Texture);
        v("Rect", Rect);
    }

    /// Whether the rectangle is the whole of a texture of `width` x `height`.
    bool FillsTexture(int width, int height) const;
    /// The sprite's pixels copied out of its texture (the rectangle clipped to it), or none
    /// (after one error line) when the texture cannot be loaded.
    std::optional<PixelImage> CutOut(const Resources& resources) const;
};

}  // namespace Engine
