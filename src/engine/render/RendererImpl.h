#pragma once
// The renderer's internals, shared by its source files (this header pulls in GL).
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Frustum.h"
#include "engine/render/GLObjects.h"
#include "engine/render/Material.h"
#include "engine/render/MergedMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/UIDrawList.h"

namespace Engine {

class Runtime;
class RenderSettings;
class Font;
class Canvas;
class PostProcess;

/// Scene-wide lighting of one frame.
struct FrameLighting {
    Vector3 lightDirection{0, -1, 0};
    Vector3 lightColor{1, 1, 1};
    Vector3 ambient{0.35f, 0.37f, 0.42f};
    bool fog = false;
    Vector3 fogColor{0.5f, 0.5f, 0.5f};
    float fogDensity = 0;
    // The directional light's shadow map, when drawn this frame.
    bool shadows = false;
    Matrix4 shadowMatrix{1.0f};  // world to shadow-map texture coordinates and depth
};

/// One camera's view while it draws.
struct View {
    Matrix4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector2 size{1, 1};
    int cullingMask = -1;
    uint64_t camera = 0;  // instance id
    float pixelsPerUnitAtOne = 1;  // screen pixels covered by one unit at distance 1
    // Which side of cross(b - a, c - a) a triangle shows the eye when it is front-facing
    // on screen: +1 along it, -1 against it (the projection and winding decide).
    float frontSide = 1;
};

struct Renderer::Impl {
    explicit Impl(Runtime& runtime);
    ~Impl();

    bool ready = false;
    Runtime& runtime;
    std::map<unsigned, std::unique_ptr<GL::Program>> surfacePrograms;  // by shader features
    GL::Program sky, skyPanorama, overlay, post, postFxaa;
    std::unique_ptr<GL::Framebuffer> postTarget;  // the screen camera's picture before its pass
    std::unique_ptr<GL::MultisampleFramebuffer> multisampleTarget;  // drawn into, then resolved
    std::unique_ptr<GL::DepthTarget> shadowMap;
    // What the shadow map holds, and for how many frames it has lit them.
    ShadowPose shadowPose;
    Matrix4 shadowMatrix{1.0f};
    int shadowFramesServed = 0;
    GLuint instanceBuffer = 0;
    // The shadow casters' instances, apart: rewriting a buffer the casters' queued draws still
    // read would make a software rasterizer finish them first.
    GLuint shadowInstanceBuffer = 0;
    GLuint drawingInstances = 0;  // the buffer of the batches being drawn
    GLuint overlayVao = 0, overlayVbo = 0, emptyVao = 0;
    std::unique_ptr<GL::Texture2D> white;

    struct CachedMesh {
        std::weak_ptr<const Mesh> mesh;
        std::unique_ptr<GL::MeshBuffers> buffers;
    };
    std::map<const Mesh*, CachedMesh> meshes;
    std::map<std::string, std::unique_ptr<GL::Texture2D>> textures;  // null: failed to load
    struct Target {
        std::unique_ptr<GL::Framebuffer> framebuffer;
        int frame = -1;
    };
    std::map<uint64_t, Target> targets;  // by render texture instance id

    RenderStats* stats = nullptr;

    GL::MeshBuffers* Buffers(const std::shared_ptr<const Mesh>& mesh);
    /// The surface program with these features (built on first use; invalid when it failed).
    const GL::Program& SurfaceProgram(unsigned features);
    unsigned SurfaceFeatures(const DrawItem& item, const FrameLighting& lighting) const;
    /// The material's texture, the white texture when it has none, or null when it fails.
    const GL::Texture2D* MaterialTexture(const Material& material);
    GL::Framebuffer* TargetFor(RenderTexture& texture);
    /// The off-screen picture of a post-processed screen camera, remade when its size changes.
    GL::Framebuffer* PostTarget(int width, int height);
    /// Copies the post target to the bound framebuffer (of `size`) through the camera's pass,
    /// with FXAA or without (the picture is multisampled, or anti-aliasing is off).
    void ApplyPostProcess(const PostProcess& settings, Vector2 size, bool fxaa);
    void PruneCaches();

    FrameLighting Lighting(const RenderSettings* settings) const;
    /// Draws the shadow casters seen from the light around what `camera` sees, and tells
    /// `lighting` where they lie; leaves it without shadows when they are switched off.
    void DrawShadowMap(const Camera& camera, Vector2 size, FrameLighting& lighting);
    /// The multisampled picture of a screen camera, remade when its size or samples change.
    GL::MultisampleFramebuffer* MultisampleTarget(int width, int height, int samples);
    /// Copies a picture of the screen's size onto the window.
    void CopyToScreen(const GL::Framebuffer& picture);
    /// The sky behind what is drawn (call after the opaque surfaces); null settings: defaults.
    void DrawSky(const View& view, const RenderSettings* settings);
    /// Clears the camera's target as its flags say; true when the sky is to be drawn.
    bool Clear(const Camera& camera);
    void DrawScene(const View& view, const FrameLighting& lighting, const RenderSettings* settings, bool sky);
    /// Items drawn with one call, and where their instance data starts in the view's upload.
    struct Batch {
        std::vector<const DrawItem*> items;
        size_t firstInstance = 0;
        bool alone = false;
        bool blended = false;
        bool merged = false;  // many small meshes drawn as one
        MergedMesh* mergedMesh = nullptr;
    };
    // Merged meshes by camera, material, mesh and skinning.
    using MergeKey = std::tuple<uint64_t, const Material*, const Mesh*, bool>;
    std::map<MergeKey, MergedMesh> mergedMeshes;
    size_t instanceCapacity = 0, shadowInstanceCapacity = 0;  // bytes
    /// Opaque items in batches (sorted for drawing), merged where many small meshes share one.
    std::vector<Batch> OpaqueBatches(std::vector<const DrawItem*> opaque) const;
    /// `cullBackFaces`: merged meshes keep only the triangles facing the view.
    void PrepareMerged(std::vector<Batch>& batches, const View& view, bool cullBackFaces = true);
    /// Writes the batches' instances into `buffer` and draws from it from now on.
    void UploadInstances(std::vector<Batch>& batches, GLuint buffer, size_t& capacity);
    void DrawBatch(const Batch& batch, const View& view, const FrameLighting& lighting);
    /// Depth only, into the shadow map.
    void DrawCasterBatch(const Batch& batch, const View& view);
    /// Issues the batch's draw call with `program` in use.
    void SubmitBatch(const Batch& batch, const GL::Program& program);
    void DrawOutline(const Batch& batch, const View& view);
    void SetSurfaceUniforms(const GL::Program& program, const View& view, const FrameLighting& lighting);
    void SetMaterialUniforms(const GL::Program& program, const Material& material);

    std::vector<DrawItem> Collect(const View& view);
    /// Particle quads of every system, with where each system's run starts (and one past the end).
    void CollectParticles(const View& view, std::vector<DrawItem>& out, std::vector<size_t>& starts);

    // Widgets (RendererUI.cpp).
    std::map<const Font*, std::unique_ptr<GL::Texture2D>> fontAtlases;
    std::map<std::string, uint64_t> namedTargets;  // render texture resource path -> instance id
    UIDrawList uiList;
    std::vector<Canvas*> frameCanvases;  // the root canvases, found once a frame
    /// A texture file under the content folder (cached); null when it cannot be loaded.
    const GL::Texture2D* TextureFile(const std::string& path);
    uint32_t WidgetTexture(const std::string& name);
    uint32_t FontTexture(const Font& font);
    void DrawScreenCanvases(Vector2 size);
    void DrawWorldCanvases(const View& view);
    void DrawUIList(const Matrix4& transform, Vector2 screenSize);
    std::vector<GL::InstanceData> instances;
};

}  // namespace Engine
