#pragma once
// An off-screen picture that cameras draw into and raw images show. The renderer owns the
// GPU side and creates it on first use; the size can be authored or set in code.
#include "engine/Asset.h"

namespace Engine {

class RenderTexture final : public Asset {
    RAILSHOT_TYPE(RenderTexture, "Engine.RenderTexture")

public:
    RenderTexture() = default;
    RenderTexture(int w, int h) : Width(w), Height(h) {}

    int Width = 256;
    int Height = 256;

    void Visit(FieldVisitor& v) override {
        v("Width", Width);
        v("Height", Height);
    }
    /// Frames in which a camera drew into it (a raw image shows its latest picture).
    int RenderedFrames = 0;
};

}  // namespace Engine
