#pragma once
// A sprite (or a plain colour without one), optionally shown only in part: FillAmount of it
// along FillMethod, starting at FillOrigin (horizontal: 0 left, 1 right; vertical: 0 bottom,
// 1 top; radial: 0 bottom, 1 right, 2 top, 3 left). The fill changes drawing only, not hits.
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::ImageFillMethod, "Horizontal", "Vertical", "Radial360");

namespace Engine {

class Image final : public Graphic {
    RAILSHOT_TYPE(Image, "Engine.Image")

public:
    /// Texture path of the sprite; empty draws the colour.
    std::string Sprite;
    float FillAmount = 1;
    ImageFillMethod FillMethod = ImageFillMethod::Horizontal;
    int FillOrigin = 0;
    bool FillClockwise = true;

    void Visit(FieldVisitor& v) override;

    void SetFillAmount(float value) { FillAmount = Mathf::Clamp01(value); }
    /// FillAmount clamped to [0, 1], as drawn.
    float DrawnFill() const { return Mathf::Clamp01(FillAmount); }
};

}  // namespace Engine
