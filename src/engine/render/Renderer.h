#pragma once
// The renderer: owns every GL object (meshes, textures, programs, render targets) and draws
// the loaded scenes each frame in the Render phase: render-texture cameras first, then the
// screen cameras by depth; per camera the sky or a solid colour, opaque batches (one
// instanced draw per mesh and material, culled by layer mask and frustum), skinned meshes,
// outlines, transparent surfaces back to front, particles, world-space UI; then screen-space
// UI over everything. Needs a current OpenGL 3.3 (or ES 3.0) context when made and destroyed.
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/render/PixelImage.h"

namespace Engine {

class Camera;
class RenderTexture;

struct RenderStats {
    int drawCalls = 0;
    int objectsDrawn = 0;
    int objectsCulled = 0;
    int triangles = 0;
    int cameras = 0;
    int shadowDrawCalls = 0;  // drawing the shadow casters, apart from the cameras' calls
};

class Renderer final : public RuntimeService, public FrameSystem {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer() override;

    void RunPhase(FramePhase phase, Runtime& runtime) override;
    /// Draws one frame into the window's framebuffer of `size` pixels.
    void RenderFrame(Vector2 size);
    const RenderStats& Stats() const { return stats; }

    /// What the window's framebuffer holds now (call before the buffers are swapped).
    PixelImage ReadPixels(int width, int height) const;
    /// The last picture a camera drew into `texture`, or none.
    PixelImage ReadTexture(const RenderTexture& texture) const;

    /// Compiles the surface shader variants with these feature bits now, unless compiled before;
    /// returns how many were compiled.
    int WarmUpSurfaceShaders(const std::vector<unsigned>& features);

    /// Set up by the context owner: false when the context is not usable (then nothing draws).
    bool IsReady() const;

    struct Impl;

private:
    Runtime& runtime;
    std::unique_ptr<Impl> impl;
    RenderStats stats;
};

}  // namespace Engine
