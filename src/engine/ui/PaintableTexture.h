#pragma once
// A picture painted with the finger: a brush disc of BrushColor follows every finger that
// touches the widget's rectangle and joins its positions with a stroke. The picture lives in
// RuntimeTextures under TextureName, so materials and raw images can show it while it is
// painted; a raw image on the same object is set to show it.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/PixelImage.h"

namespace Engine {

class PaintableTexture final : public Component {
    RAILSHOT_TYPE(PaintableTexture, "Engine.PaintableTexture")

public:
    std::string TextureName = "runtime:Paint";
    int Width = 270;
    int Height = 480;
    Color Background = Color::White();
    Color BrushColor = Color::Black();
    /// In picture pixels.
    float BrushRadius = 6;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// The picture as it is now (the background until painted or loaded).
    const PixelImage& CurrentImage();
    /// Replaces the picture by the one in the bytes of a picture file, scaled to the picture's
    /// size; false (after one error line naming `what`) when they hold no picture.
    bool LoadImageData(std::span<const uint8_t> bytes, const std::string& what);
    /// The picture as the bytes of a PNG file.
    std::vector<uint8_t> GetPngData();
    /// Paints a stroke between two points of the picture (pixels, origin bottom left).
    void PaintStroke(Vector2 from, Vector2 to);
    /// Strokes painted since the picture was made or loaded.
    int Strokes() const { return strokes; }

private:
    /// Creates the picture from the background the first time it is asked for.
    PixelImage& Picture();
    /// Where a screen point lies on the picture, when it lies on the widget.
    bool ScreenToPicture(Vector2 screenPoint, Vector2& pixel) const;

    bool made = false;
    int strokes = 0;
    std::map<int, Vector2> lastPoint;  // by finger, while it paints
};

}  // namespace Engine
