/*
 * Draws the enabled cameras' views with OpenGL once a frame. RenderFrame gathers settings and
 * light, draws a shadow map for the first screen camera, then gives each camera a target, clears
 * it and calls DrawScene. That collects the visible items, groups them into batches, uploads their
 * instance data and draws opaque surfaces, sky, outlines and blended items in this order. Screen
 * canvases come last. The GL state is shared between the steps, so the order of calls matters, and
 * steps put back what later ones rely on. Meshes, textures, shader variants and targets are cached
 * in Impl.
 */
#include "engine/render/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Shaders.h"
#include "engine/render/UIPainter.h"

namespace Engine {
namespace {

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Batches of at least this many small meshes are merged into one mesh on the CPU.
constexpr size_t MergeMinimumItems = 8;
// Compared with the vertices of one mesh, not with the batch's total: a hundred meshes of 500
// vertices still merge.
constexpr size_t MergeMaximumVertices = 600;
// How far, in pixels, the outline of a round primitive may stray from the true shape.
constexpr float MaxOutlineError = 0.75f;
// Hemispheric ambient: surfaces facing up get more of the scene's ambient light than it says,
// surfaces facing down less; sideways ones 0.9 of it.
constexpr float SkyAmbientShare = 1.2f, GroundAmbientShare = 0.6f;
// How far behind the view toward the light casters still throw shadows into it.
constexpr float ShadowCasterReach = 30;
// The merged meshes of the shadow map's view (no camera has this id).
constexpr uint64_t ShadowViewId = ~uint64_t(0);

// No transpose: glm stores matrices by column, as OpenGL reads them.
void SetMatrix(GLint location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
void SetVec3(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

/// A software rasterizer allocates and frees tens of megabytes of binning memory every frame;
/// glibc would hand it back to the system at each free and fault it in again on the next frame.
void KeepFreedMemory() {
#ifdef __GLIBC__
    // Blocks under 32 MiB come from the heap instead of a mapping of their own, which a free would
    // return at once. The setting holds for the whole process.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Up to 256 MiB of free memory may stay at the top of the heap before it is given back.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

/// A triangle counter-clockwise on screen (a back face: front faces run clockwise) tells
/// which side of its plane front faces show the eye.
float FrontSide(const Matrix4& viewProjection, Vector3 eye) {
    Matrix4 toWorld = glm::inverse(viewProjection);
    auto unproject = [&](float x, float y) {
        Vector4 p = toWorld * Vector4(x, y, 0.5f, 1);
        return Vector3(p) / p.w;
    };
    // The centre, a point to its right and one above it run counter-clockwise on screen, so they
    // stand for a back face. If their normal points to the eye, the normals of front faces point
    // away from it, and the result is -1.
    Vector3 a = unproject(0, 0), b = unproject(0.1f, 0), c = unproject(0, 0.1f);
    return glm::dot(glm::cross(b - a, c - a), eye - a) > 0 ? -1.0f : 1.0f;
}

// Gathers what drawing needs to know of a camera for a target of `size` pixels. The size must be
// the target's own, since aspect, outline width and detail levels follow from it; a height of zero
// falls back to an aspect of 1.
View MakeView(const Camera& camera, Vector2 size) {
    View v;
    v.view = camera.ViewMatrix();
    float aspect = size.y > 0 ? size.x / size.y : 1;
    v.projection = camera.ProjectionMatrix(aspect);
    v.viewProjection = v.projection * v.view;
    v.position = camera.transform().position();
    v.forward = camera.transform().forward();
    v.size = size;
    v.cullingMask = camera.CullingMask;
    v.camera = camera.InstanceId();
    // How many pixels one unit covers at distance 1; dividing by the depth gives its size farther
    // away. A picture 1080 high with a 60 degree view gives 1080 / (2 * tan 30), about 935, so one
    // unit at depth 25 covers about 37 pixels. The clamp keeps the tangent away from zero and
    // infinity.
    v.pixelsPerUnitAtOne = size.y / (2 * std::tan(glm::radians(glm::clamp(camera.FieldOfView, 1e-3f, 179.0f)) * 0.5f));
    // A mirrored projection shows front faces counter-clockwise: the other side.
    v.frontSide = FrontSide(v.viewProjection, v.position) * (camera.Mirrored ? -1.0f : 1.0f);
    return v;
}

}  // namespace

// ---- resources ------------------------------------------------------------------------------

Renderer::Impl::Impl(Runtime& rt) : runtime(rt) {
    // Needs a current GL context, as do the calls below.
    KeepFreedMemory();
    // Two surface variants are compiled now to learn early whether the shaders work here; the
    // others follow on first use. The builds below run even after one has failed, and a single
    // failure leaves `ready` false, which makes RenderFrame draw nothing.
    bool ok = SurfaceProgram(Shaders::Lit).IsValid() && SurfaceProgram(Shaders::Lit | Shaders::Skinned).IsValid();
    ok &= sky.Build("built-in sky shader", Shaders::SkyVertex, Shaders::SkyFragment);
    ok &= skyPanorama.Build("built-in panorama sky shader", Shaders::SkyVertex, Shaders::SkyFragment, "#define PANORAMA 1");
    ok &= overlay.Build("built-in overlay shader", Shaders::OverlayVertex, Shaders::OverlayFragment);
    ok &= post.Build("built-in post-processing shader", Shaders::PostVertex, Shaders::PostFragment);
    ok &= postFxaa.Build("built-in anti-aliasing shader", Shaders::PostVertex, Shaders::PostFragment, "#define FXAA 1");
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &shadowInstanceBuffer);
    // For draws without vertex data: a core profile refuses to draw when no vertex array is bound.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    const unsigned char pixel[4] = {255, 255, 255, 255};
    // Bound wherever a surface has no texture of its own; white leaves the colour it is multiplied
    // with unchanged.
    white = std::make_unique<GL::Texture2D>(1, 1, pixel, false);
    ready = ok;
}

// Deletes the names that are held as plain numbers; the other GL objects go with their owners
// afterwards. The context must still be current.
Renderer::Impl::~Impl() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &shadowInstanceBuffer);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteVertexArrays(1, &emptyVao);
}

// The cache is keyed by address, and a new mesh can get the address of a freed one. The weak
// pointer tells them apart: it no longer locks to the mesh asked for, so the buffers are made
// again. A changed version does the same for a mesh edited in place. The pointer returned is good
// until the next rebuild or pruning.
GL::MeshBuffers* Renderer::Impl::Buffers(const std::shared_ptr<const Mesh>& mesh) {
    CachedMesh& cached = meshes[mesh.get()];
    if (!cached.buffers || cached.mesh.lock() != mesh || cached.buffers->version != mesh->Version()) {
        cached.mesh = mesh;
        cached.buffers = std::make_unique<GL::MeshBuffers>(*mesh, instanceBuffer);
    }
    return cached.buffers.get();
}

// One program for each combination of feature bits, compiled when first asked for. A first use in
// the middle of a frame therefore costs a compile; WarmUpSurfaceShaders does it ahead of time.
const GL::Program& Renderer::Impl::SurfaceProgram(unsigned features) {
    std::unique_ptr<GL::Program>& program = surfacePrograms[features];
    if (!program) {
        program = std::make_unique<GL::Program>();
        program->Build("built-in surface shader", Shaders::SurfaceVertex, Shaders::SurfaceFragment,
                       Shaders::SurfaceDefines(features));
    }
    return *program;
}

// Chooses the shader variant: each bit is set just when the item or the lighting needs it, so that
// plain surfaces run the shortest shader.
unsigned Renderer::Impl::SurfaceFeatures(const DrawItem& item, const FrameLighting& l) const {
    unsigned features = 0;
    if (item.bones) features |= Shaders::Skinned;
    if (!item.material->Texture.empty()) features |= Shaders::Textured;  // items carry loadable materials
    if (item.material->Lit) features |= Shaders::Lit;
    if (l.fog) features |= Shaders::Fog;
    if (item.glow.a > 0) features |= Shaders::Glow;
    // Unlit surfaces ignore the shadow map. For cameras that draw into textures `l.shadows` is
    // false throughout.
    if (l.shadows && item.material->Lit) features |= Shaders::Shadowed;
    if (item.material->WorldMapped && !item.material->Texture.empty()) features |= Shaders::WorldMapped;
    return features;
}

// Three results: the white pixel for a material without a texture, the loaded texture, or null
// when its file could not be loaded. Callers must handle the null.
const GL::Texture2D* Renderer::Impl::MaterialTexture(const Material& material) {
    return material.Texture.empty() ? white.get() : TextureFile(material.Texture);
}

// Loads a picture below the content directory on first use. A failed load is stored as null, so a
// missing file is not looked for again on every frame. Entries stay for the renderer's lifetime,
// and a file changed on disk is not read again.
const GL::Texture2D* Renderer::Impl::TextureFile(const std::string& path) {
    auto it = textures.find(path);
    if (it == textures.end()) {
        std::unique_ptr<GL::Texture2D> texture;
        if (auto image = PixelImage::Load(runtime.GetResources().ContentDirectory() / path))
            texture = std::make_unique<GL::Texture2D>(image->width, image->height, image->pixels.data(), true);
        it = textures.emplace(path, std::move(texture)).first;
    }
    return it->second.get();
}

namespace {

/// `framebuffer`, remade when it is missing or of another size (at least 1 x 1).
GL::Framebuffer* SizedFramebuffer(std::unique_ptr<GL::Framebuffer>& framebuffer, int width, int height,
                                  const char* what) {
    int w = std::max(1, width), h = std::max(1, height);
    if (!framebuffer || framebuffer->width != w || framebuffer->height != h) {
        // Frees the old framebuffer with its picture; pointers from earlier calls are invalid from
        // here on.
        framebuffer = std::make_unique<GL::Framebuffer>(w, h);
        if (!framebuffer->IsComplete()) Log::Error("{} {}x{}: framebuffer is incomplete", what, w, h);
    }
    return framebuffer.get();
}

}  // namespace

GL::Framebuffer* Renderer::Impl::TargetFor(RenderTexture& texture) {
    return SizedFramebuffer(targets[texture.InstanceId()].framebuffer, texture.Width, texture.Height, "render texture");
}

// One target serves the screen cameras in turn, which works because each camera's picture is
// passed on to the window before the next one draws. Cameras with different render scales make it
// be rebuilt between them.
GL::Framebuffer* Renderer::Impl::PostTarget(int width, int height) {
    return SizedFramebuffer(postTarget, width, height, "post-processing target");
}

// Reads the picture in postTarget, so that must be filled first, and writes to whatever
// framebuffer is bound. `size` is the window's and may be larger than the picture, which is then
// stretched over it.
void Renderer::Impl::ApplyPostProcess(const PostProcess& settings, Vector2 size, bool fxaa) {
    const GL::Program& program = fxaa ? postFxaa : post;
    program.Use();
    glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, postTarget->ColorTexture());
    glUniform1i(program.Uniform("uScene"), 0);
    // One pixel of the picture, not of the window: 1/960 across when a 1920 wide window is drawn
    // at half scale.
    glUniform2f(program.Uniform("uTexel"), 1.0f / float(postTarget->width), 1.0f / float(postTarget->height));
    glUniform1f(program.Uniform("uGrading"), settings.GradingAmount);
    glUniform1f(program.Uniform("uSaturation"), settings.GradingSaturation);
    glUniform1f(program.Uniform("uContrast"), settings.GradingContrast);
    SetVec3(program.Uniform("uTint"), Rgb(settings.GradingTint));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
    // Depth test and culling go back on for the next camera; blending stays off, as DrawScene
    // expects it.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Drops buffers whose mesh is gone, and merged meshes that no view has used for more than 60
// frames. At frame 300 one last used at 200 goes and one used at 250 stays. RenderFrame calls it
// after the last draw, when no batch points into the caches.
void Renderer::Impl::PruneCaches() {
    std::erase_if(meshes, [](auto& entry) { return entry.second.mesh.expired(); });
    int frame = runtime.GetClock().frameCount();
    std::erase_if(mergedMeshes, [&](auto& entry) { return frame - entry.second.lastUsedFrame > 60; });
}

// ---- frame ----------------------------------------------------------------------------------

FrameLighting Renderer::Impl::Lighting(const RenderSettings* s) const {
    // Without settings the ambient and fog values keep the defaults of FrameLighting.
    FrameLighting l;
    // The first light in the list is the one that counts. Removing an entry moves the last one
    // into its place, so the first may change when a light is disabled.
    for (Light* light : RenderList<Light>::Items()) {
        l.lightDirection = light->transform().forward();
        l.lightColor = Rgb(light->LightColor) * light->Intensity;
        break;
    }
    // Black light also makes DrawShadowMap skip its work.
    if (RenderList<Light>::Items().empty()) l.lightColor = Vector3(0);
    if (s) {
        l.ambient = Rgb(s->AmbientColor);
        l.fog = s->Fog;
        l.fogColor = Rgb(s->FogColor);
        l.fogDensity = s->FogDensity;
    }
    return l;
}

void Renderer::Impl::DrawSky(const View& view, const RenderSettings* s) {
    // Stands in when no settings are enabled, so that the code below reads its values from one
    // place.
    RenderSettings defaults;
    const RenderSettings& settings = s ? *s : defaults;
    bool usePanorama = settings.SkyMaterial != nullptr;
    const GL::Program& program = usePanorama ? skyPanorama : sky;
    program.Use();
    SetMatrix(program.Uniform("uInvViewProj"), glm::inverse(view.viewProjection));
    SetVec3(program.Uniform("uCameraPos"), view.position);
    glUniform1f(program.Uniform("uExposure"), std::max(0.0f, settings.SkyExposure));
    if (usePanorama) {
        const GL::Texture2D* panorama = MaterialTexture(*settings.SkyMaterial);
        // When the panorama's file did not load, the white pixel is drawn in the fallback
        // material's colour instead.
        SetColor(program.Uniform("uTint"), panorama ? settings.SkyMaterial->BaseColor : Material::Fallback()->BaseColor);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, panorama ? panorama->Id() : white->Id());
        glUniform1i(program.Uniform("uTexture"), 0);
    } else {
        SetVec3(program.Uniform("uTop"), Rgb(settings.SkyTopColor));
        SetVec3(program.Uniform("uHorizon"), Rgb(settings.SkyHorizonColor));
        SetVec3(program.Uniform("uBottom"), Rgb(settings.SkyBottomColor));
    }
    // Behind everything drawn so far: the depth test leaves only the uncovered pixels to shade.
    glDepthMask(GL_FALSE);
    // Less-or-equal lets a sky at the far plane pass against the cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Returns whether the caller has to draw the sky. For the skybox the colour is left uncleared,
// because the sky later fills each pixel that no surface covers. Clearing obeys the depth and
// stencil write masks, so drawing code must leave both open. With Nothing the earlier picture and
// its depth stay.
bool Renderer::Impl::Clear(const Camera& camera) {
    glClearDepth(1.0);
    glClearStencil(0);
    switch (camera.ClearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            return true;
        case CameraClearFlags::SolidColor: {
            Color c = camera.BackgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    return false;
}

namespace {

bool InMask(const View& view, const GameObject& object) {
    int layer = object.Layer();
    // Bit n of the mask shows layer n: a mask of 5 shows layers 0 and 2. The range is tested first
    // because a shift by a negative or too large count is undefined.
    return layer >= 0 && layer < 32 && ((view.cullingMask >> layer) & 1);
}

/// The outline over each outlined object (the nearest one above it).
std::map<const GameObject*, const Outline*> OutlinedObjects() {
    std::map<const GameObject*, const Outline*> out;
    for (Outline* outline : RenderList<Outline>::Items())
        outline->gameObject().ForEachInHierarchy([&](GameObject& o) { out.emplace(&o, outline); }, false);
    return out;
}

void ApplyOutline(DrawItem& item, const Outline* outline) {
    if (!outline) return;
    item.outlineWidth = outline->OutlineWidth;
    item.outlineColor = outline->OutlineColor;
    item.glow = outline->GlowColor;
    item.outlineThroughWalls = outline->VisibleThroughWalls;
}

}  // namespace

// Turns the renderers a view can see into draw items, for a camera as well as for the shadow map's
// light. The items point at materials and bone matrices owned by the renderers, so they must not
// be kept beyond the frame.
std::vector<DrawItem> Renderer::Impl::Collect(const View& view) {
    std::vector<DrawItem> items;
    items.reserve(RenderList<MeshRenderer>::Items().size() + RenderList<SkinnedMeshRenderer>::Items().size());
    Frustum frustum(view.viewProjection);
    auto outlined = OutlinedObjects();
    auto outlineOf = [&](const GameObject& o) -> const Outline* {
        if (outlined.empty()) return nullptr;
        auto it = outlined.find(&o);
        return it == outlined.end() ? nullptr : it->second;
    };
    auto visible = [&](const Bounds& bounds) {
        if (frustum.Intersects(bounds)) return true;
        // Also counts for the light's view; DrawShadowMap puts the figures back afterwards.
        ++stats->objectsCulled;
        return false;
    };
    // Swaps a material whose texture file cannot be loaded for the fallback one, so that the
    // choice of shader and batch later sees a texture that exists.
    auto usable = [&](const Material* material) {
        return MaterialTexture(*material) ? material : Material::Fallback().get();
    };
    for (MeshRenderer* r : RenderList<MeshRenderer>::Items()) {
        if (!InMask(view, r->gameObject())) continue;
        auto mesh = r->GetMesh();
        if (!mesh) continue;
        Bounds bounds = r->WorldBounds();
        if (!visible(bounds)) continue;
        // Depth along the view direction, not the straight distance; it orders the draws and sets
        // the detail level.
        float depth = glm::dot(bounds.center - view.position, view.forward);
        const Material* material = usable(r->GetMaterial().get());
        if (r->Primitive != PrimitiveType::None) {
            // Round primitives get fewer vertices as they shrink on screen, and without a texture
            // no seams.
            float pixels = Primitives::RoundWidth(r->Primitive, r->transform().lossyScale()) * view.pixelsPerUnitAtOne /
                           std::max(depth, 0.01f);
            // A sphere 37 pixels wide has a radius of 18.5: eight slices would stray 1.4 pixels
            // and twelve stray 0.63, so with a limit of 0.75 it gets level 1. Flat shapes have a
            // width of 0 and ask for the coarsest level, which Get turns into their single one.
            mesh = Primitives::Get(r->Primitive, Primitives::DetailForWidth(pixels, MaxOutlineError),
                                   !material->Texture.empty());
        }
        items.push_back({mesh, material, r->transform().localToWorldMatrix(), r->Tint, depth, nullptr});
        items.back().castsShadows = r->CastShadows;
        ApplyOutline(items.back(), outlineOf(r->gameObject()));
    }
    static const std::shared_ptr<Material> plain = std::make_shared<Material>();
    for (SkinnedMeshRenderer* r : RenderList<SkinnedMeshRenderer>::Items()) {
        if (!InMask(view, r->gameObject()) || !r->SharedMesh) continue;
        Bounds bounds = r->WorldBounds();
        if (!visible(bounds)) continue;
        const std::vector<Matrix4>& bones = r->BoneMatrices();
        // Without bones the mesh is drawn rigidly with the renderer's own transform. With bones
        // the model matrix is the identity, since the bone matrices already place the vertices in
        // the world.
        bool skinned = !bones.empty();
        const Material* material = usable(r->SharedMaterial ? r->SharedMaterial.get() : plain.get());
        float depth = glm::dot(bounds.center - view.position, view.forward);
        // The mesh's own size (the bounds above are padded around the bones).
        Vector3 scale = glm::abs(r->transform().lossyScale());
        // The diagonal of the mesh's box stands for its size. Extents of (0.5, 1, 0.5) give about
        // 2.45 units; at 37 pixels a unit that is about 91 pixels, detail 1.
        float pixels = glm::length(r->SharedMesh->GetBounds().extents * scale) * 2 * view.pixelsPerUnitAtOne /
                       std::max(depth, 0.01f);
        items.push_back({r->MeshForDetail(Primitives::DetailFor(pixels)), material,
                         skinned ? Matrix4(1.0f) : r->transform().localToWorldMatrix(), r->Tint, depth,
                         skinned ? &bones : nullptr});
        ApplyOutline(items.back(), outlineOf(r->gameObject()));
    }
    return items;
}

// Appends one quad for each particle and records where each system begins. `starts` ends with the
// total, so system i owns the items from starts[i] up to starts[i + 1]: systems of 3 and 5
// particles give 0, 3, 8. With nothing to draw it holds a single entry and the caller's loop does
// not run.
void Renderer::Impl::CollectParticles(const View& view, std::vector<DrawItem>& out, std::vector<size_t>& starts) {
    static const std::shared_ptr<Material> defaultMaterial = [] {
        auto m = std::make_shared<Material>();
        m->Lit = false;
        m->Transparent = true;
        m->DoubleSided = true;
        return m;
    }();
    auto quad = Primitives::Get(PrimitiveType::Quad);
    // The camera's rotation: quads face it.
    Quaternion facing = glm::quat_cast(glm::inverse(Matrix4(glm::mat3(view.view))) *
                                       glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)));
    for (ParticleSystem* system : RenderList<ParticleSystem>::Items()) {
        // Empty systems are left out, so no range is empty.
        if (!InMask(view, system->gameObject()) || system->particleCount() == 0) continue;
        const Material* material = system->SharedMaterial ? system->SharedMaterial.get() : defaultMaterial.get();
        starts.push_back(out.size());
        for (const auto& p : system->Particles()) {
            Color c = p.color;
            // At age 0.5 of a lifetime of 2 the alpha is multiplied by 0.75. The lower bound keeps
            // a lifetime of zero from dividing by zero.
            c.a *= 1 - Mathf::Clamp01(p.age / std::max(p.lifetime, 1e-4f));  // fades out
            // The distance stays 0 because particles are not sorted; they are drawn in the
            // system's order.
            out.push_back({quad, material, TRS(p.position, facing, Vector3(p.size)), c, 0, nullptr});
        }
    }
    starts.push_back(out.size());
}

// Sets what is the same for a whole view and leaves `p` in use; SetMaterialUniforms then adds what
// differs between materials.
void Renderer::Impl::SetSurfaceUniforms(const GL::Program& p, const View& view, const FrameLighting& l) {
    p.Use();
    SetMatrix(p.Uniform("uViewProj"), view.viewProjection);
    SetVec3(p.Uniform("uLightDir"), l.lightDirection);
    SetVec3(p.Uniform("uLightColor"), l.lightColor);
    SetVec3(p.Uniform("uAmbient"), l.ambient * SkyAmbientShare);
    SetVec3(p.Uniform("uGroundAmbient"), l.ambient * GroundAmbientShare);
    SetVec3(p.Uniform("uCameraPos"), view.position);
    SetVec3(p.Uniform("uFogColor"), l.fogColor);
    glUniform1f(p.Uniform("uFogDensity"), l.fogDensity);
    glUniform1i(p.Uniform("uTexture"), 0);
    if (l.shadows) {
        SetMatrix(p.Uniform("uShadowMatrix"), l.shadowMatrix);
        // The shadow map sits on texture unit 1 so that materials can change unit 0 from batch to
        // batch. Unit 0 is made active again below.
        glUniform1i(p.Uniform("uShadowMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap->DepthTexture());
        glActiveTexture(GL_TEXTURE0);
    }
}

void Renderer::Impl::SetMaterialUniforms(const GL::Program& p, const Material& m) {
    SetColor(p.Uniform("uBaseColor"), m.BaseColor);
    // The alpha of the emission colour is its strength: at zero nothing glows, whatever the
    // colour.
    SetVec3(p.Uniform("uEmission"), Rgb(m.Emission) * m.Emission.a);
    // TextureSize is the length one repeat covers, so the shader gets its inverse: a size of 2
    // gives 0.5. The lower bound avoids dividing by zero.
    if (m.WorldMapped) glUniform1f(p.Uniform("uTextureScale"), 1.0f / std::max(m.TextureSize, 1e-3f));
    const GL::Texture2D* texture = MaterialTexture(m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->Id() : white->Id());
    // Culling is set either way for each material, since the batch before may have switched it
    // off.
    if (m.DoubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
}

// Writes the matrices and colours of all batches one after another and tells each batch where its
// own begin. It must run once the list of batches is final and before any of them is drawn. With 3
// objects, a merged batch and 2 objects, firstInstance becomes 0, 3 and 3.
void Renderer::Impl::UploadInstances(std::vector<Batch>& batches, GLuint buffer, size_t& capacity) {
    instances.clear();
    for (Batch& batch : batches) {
        batch.firstInstance = instances.size();
        if (batch.merged) continue;  // drawn from their merged mesh
        for (const DrawItem* item : batch.items) {
            GL::InstanceData data;
            std::copy_n(glm::value_ptr(item->model), 16, data.model);
            data.color[0] = item->color.r;
            data.color[1] = item->color.g;
            data.color[2] = item->color.b;
            data.color[3] = item->color.a;
            instances.push_back(data);
        }
    }
    // One upload for the whole view: rewriting a buffer that queued draws still read would make
    // a software rasterizer finish them first.
    GL::WriteBuffer(GL_ARRAY_BUFFER, buffer, capacity, instances.data(), instances.size() * sizeof(GL::InstanceData));
    // SubmitBatch and DrawOutline read their instances from this buffer, so their batches must be
    // the ones just uploaded.
    drawingInstances = buffer;
}

// Brings the merged mesh of each merged batch up to date. With `cullBackFaces` triangles turned
// away from the eye are left out of the index list, except for double-sided materials; the shadow
// pass keeps them all.
void Renderer::Impl::PrepareMerged(std::vector<Batch>& batches, const View& view, bool cullBackFaces) {
    int frame = runtime.GetClock().frameCount();
    for (Batch& batch : batches) {
        if (!batch.merged) continue;
        const DrawItem& first = *batch.items.front();
        // The view is part of the key because the selected triangles depend on where its eye is;
        // two cameras sharing a mesh would undo each other's choice.
        MergedMesh& merged = mergedMeshes[{view.camera, first.material, first.mesh.get(), first.bones != nullptr}];
        merged.Update(batch.items);
        merged.SelectTriangles(cullBackFaces && !first.material->DoubleSided, view.position, view.frontSide);
        merged.lastUsedFrame = frame;
        // Points into the cache; this holds until the draw because pruning waits for the end of
        // the frame.
        batch.mergedMesh = &merged;
    }
}

// The first item speaks for the whole batch, whose items share mesh, material and skinning. The
// order inside matters: the program must be in use before its uniforms are set and the batch is
// submitted.
void Renderer::Impl::DrawBatch(const Batch& batch, const View& view, const FrameLighting& l) {
    if (batch.items.empty()) return;
    const DrawItem& first = *batch.items.front();
    unsigned features = SurfaceFeatures(first, l);
    // Merged meshes are in world space, skinned ones posed already.
    if (batch.merged) features = (features & ~unsigned(Shaders::Skinned)) | Shaders::WorldSpace;
    const GL::Program& program = SurfaceProgram(features);
    SetSurfaceUniforms(program, view, l);
    SetMaterialUniforms(program, *first.material);
    if (first.glow.a > 0) SetColor(program.Uniform("uGlow"), first.glow);
    SubmitBatch(batch, program);
}

// Draws for depth alone: no material, light or texture is set, so each caster needs just its
// position and, if skinned, its bones.
void Renderer::Impl::DrawCasterBatch(const Batch& batch, const View& view) {
    if (batch.items.empty()) return;
    const DrawItem& first = *batch.items.front();
    unsigned features = Shaders::Caster;
    // Merged vertices are posed and in world space already, so the skinning variant must not be
    // chosen for them.
    if (batch.merged) features |= Shaders::WorldSpace;
    else if (first.bones) features |= Shaders::Skinned;
    const GL::Program& program = SurfaceProgram(features);
    program.Use();
    SetMatrix(program.Uniform("uViewProj"), view.viewProjection);
    SubmitBatch(batch, program);
}

// Issues the draw for a program already in use and adds it to the figures. Merged batches are one
// plain draw of their own mesh; the others draw one shared mesh once for each instance.
void Renderer::Impl::SubmitBatch(const Batch& batch, const GL::Program& program) {
    const DrawItem& first = *batch.items.front();
    if (batch.merged) {
        batch.mergedMesh->Bind();
        glDrawElements(GL_TRIANGLES, batch.mergedMesh->IndexCount(), GL_UNSIGNED_INT, nullptr);
        ++stats->drawCalls;
        stats->triangles += batch.mergedMesh->IndexCount() / 3;
        stats->objectsDrawn += int(batch.items.size());
        return;
    }
    GL::MeshBuffers* buffers = Buffers(first.mesh);
    // The bones are uniforms and so hold for the whole draw, which is why an unmerged skinned
    // batch has a single item. Bones beyond MaxBones are not sent.
    if (first.bones && !first.bones->empty())
        glUniformMatrix4fv(program.Uniform("uBones"), GLsizei(std::min<size_t>(first.bones->size(), Shaders::MaxBones)),
                           GL_FALSE, glm::value_ptr(first.bones->front()));
    buffers->Bind();
    // The batch's place in the shared buffer is given as a byte offset into the attributes, so the
    // pointers must be set again for each batch.
    buffers->PointInstances(drawingInstances, batch.firstInstance * sizeof(GL::InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, buffers->IndexCount(), GL_UNSIGNED_INT, nullptr, GLsizei(batch.items.size()));
    ++stats->drawCalls;
    // Counted for each instance: a cube of 36 indices drawn 50 times adds 600 triangles.
    stats->triangles += buffers->IndexCount() / 3 * int(batch.items.size());
    stats->objectsDrawn += int(batch.items.size());
}

// Draws the object once more, pushed outward by the outline's width and in one colour. All
// outlined objects have marked the stencil by now, so a shell stays off the other outlined objects
// as well as its own.
void Renderer::Impl::DrawOutline(const Batch& batch, const View& view) {
    // The shell is drawn where the object itself did not mark the stencil.
    const DrawItem& item = *batch.items.front();
    const GL::Program& program = SurfaceProgram(Shaders::Shell | (item.bones ? Shaders::Skinned : 0u));
    program.Use();
    SetMatrix(program.Uniform("uViewProj"), view.viewProjection);
    glUniform2f(program.Uniform("uViewport"), view.size.x, view.size.y);
    glUniform1f(program.Uniform("uExtrude"), item.outlineWidth);
    SetColor(program.Uniform("uBaseColor"), item.outlineColor);
    if (item.bones && !item.bones->empty())
        glUniformMatrix4fv(program.Uniform("uBones"), GLsizei(std::min<size_t>(item.bones->size(), Shaders::MaxBones)),
                           GL_FALSE, glm::value_ptr(item.bones->front()));
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    // The shell tests the stencil but must not mark it, or it would cut into the shells drawn
    // after it.
    glStencilMask(0);
    glDisable(GL_CULL_FACE);
    // Without the depth test the outline also shows where a wall stands in front of the object.
    if (item.outlineThroughWalls) glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL::MeshBuffers* buffers = Buffers(item.mesh);
    buffers->Bind();
    buffers->PointInstances(drawingInstances, batch.firstInstance * sizeof(GL::InstanceData));
    // One instance is enough, because outlined items are never grouped with others.
    glDrawElementsInstanced(GL_TRIANGLES, buffers->IndexCount(), GL_UNSIGNED_INT, nullptr, 1);
    ++stats->drawCalls;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    // The next camera's glClear obeys this mask; left at 0 the old marks would survive it.
    glStencilMask(0xFF);
}

// Sorts by a grouping key so that equal items become neighbours, cuts the list into groups,
// decides how each is drawn and finally orders the batches by distance. The list is taken by value
// because it is sorted here.
std::vector<Renderer::Impl::Batch> Renderer::Impl::OpaqueBatches(std::vector<const DrawItem*> opaque) const {
    // Batches: same mesh, material, skinning and glow; outlined objects alone. Many small meshes
    // merge into one (skinned ones skinned on the CPU); otherwise skinned meshes draw one by one.
    auto key = [](const DrawItem* d) {
        return std::make_tuple(d->outlineWidth > 0, d->material, d->mesh.get(), d->bones != nullptr, d->glow.a);
    };
    // Front to back inside a batch: nearer surfaces hide farther ones before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [&](const DrawItem* a, const DrawItem* b) {
        auto ka = key(a), kb = key(b);
        // The order of the keys has no meaning, since pointers are compared; it just brings equal
        // ones together. The distance decides among equals.
        return ka != kb ? ka < kb : a->distance < b->distance;
    });
    std::vector<Batch> groups;
    for (const DrawItem* item : opaque) {
        bool alone = item->outlineWidth > 0;
        // Outlined items begin a group and also end it, so that each gets its own stencil marks
        // and shell.
        if (groups.empty() || alone || groups.back().alone || key(groups.back().items.front()) != key(item))
            groups.push_back({{}, 0, alone, false});
        groups.back().items.push_back(item);
    }
    std::vector<Batch> batches;
    for (Batch& g : groups) {
        // Seven small meshes are drawn as instances, eight are merged. The sphere at full detail,
        // 17 rings of 25 vertices or 425 in all, is still small enough.
        g.merged = !g.alone && g.items.size() >= MergeMinimumItems &&
                   g.items.front()->mesh->VertexCount() <= MergeMaximumVertices;
        if (g.merged || !g.items.front()->bones) {
            batches.push_back(std::move(g));
            continue;
        }
        // Skinned items that are not merged are split up, as each needs its own bone uniforms.
        for (const DrawItem* item : g.items) batches.push_back({{item}, 0, g.alone, false});
    }
    // Batches front to back by their nearest item: what is drawn first hides what lies behind
    // it from shading, across materials as well as inside a batch.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        // The first item is the nearest one, because the groups were sorted by distance.
        return a.items.front()->distance < b.items.front()->distance;
    });
    return batches;
}

// Draws one view into the framebuffer and viewport the caller has set up, already cleared. `sky`
// is what Clear returned.
void Renderer::Impl::DrawScene(const View& view, const FrameLighting& lighting, const RenderSettings* settings,
                               bool sky) {
    std::vector<DrawItem> items = Collect(view);
    std::vector<DrawItem> particles;
    std::vector<size_t> particleStarts;
    CollectParticles(view, particles, particleStarts);
    // These lists and the batches hold pointers into `items` and `particles`, so neither vector
    // may grow from here on.
    std::vector<const DrawItem*> opaque, transparent;
    for (auto& item : items) {
        // A tint with an alpha below 1 is enough to blend an object whose material is opaque.
        if (item.material->Transparent || item.color.a < 1) transparent.push_back(&item);
        else opaque.push_back(&item);
    }
    // Farthest first: blending mixes with what is already there, so nearer surfaces must come
    // later.
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
    std::vector<Batch> batches = OpaqueBatches(std::move(opaque));
    size_t opaqueCount = batches.size();
    // One batch for each transparent item; grouping them would break the order just made.
    for (const DrawItem* item : transparent) batches.push_back({{item}, 0, true, true});
    for (size_t i = 0; i + 1 < particleStarts.size(); ++i) {
        // Each particle system is one instanced batch, drawn after the transparent objects and in
        // the order of the list.
        Batch b{{}, 0, false, true};
        for (size_t k = particleStarts[i]; k < particleStarts[i + 1]; ++k) b.items.push_back(&particles[k]);
        batches.push_back(std::move(b));
    }
    UploadInstances(batches, instanceBuffer, instanceCapacity);
    PrepareMerged(batches, view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (size_t i = 0; i < opaqueCount; ++i) {
        bool outlined = batches[i].items.front()->outlineWidth > 0;
        if (outlined) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            // Marks a pixel with 1 only where the object also passes the depth test; hidden parts
            // leave the stencil as it was.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        DrawBatch(batches[i], view, lighting);
        if (outlined) glDisable(GL_STENCIL_TEST);
    }
    // After the opaque surfaces, so that covered pixels are not shaded, and before outlines and
    // blended items, which need the sky behind them to mix with.
    if (sky) DrawSky(view, settings);
    for (size_t i = 0; i < opaqueCount; ++i)
        if (batches[i].items.front()->outlineWidth > 0) DrawOutline(batches[i], view);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against the opaque ones but write no depth, so they do not hide
    // one another.
    glDepthMask(GL_FALSE);
    for (size_t i = opaqueCount; i < batches.size(); ++i) {
        const bool additive = !batches[i].items.empty() && batches[i].items.front()->material->Additive;
        // Additive materials add their light to the picture without darkening what lies behind.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        DrawBatch(batches[i], view, lighting);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without this the next camera's depth clear would have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fills in the shadow fields of `lighting`, either with a newly drawn map or with the one from an
// earlier frame. On the early exits `shadows` stays false and the frame is lit without them. It
// leaves the shadow map's framebuffer and viewport set, so the caller must bind its own target
// next.
void Renderer::Impl::DrawShadowMap(const Camera& camera, Vector2 size, FrameLighting& lighting) {
    lighting.shadows = false;
    const RenderQuality& quality = runtime.Service<RenderQuality>();
    if (!quality.Shadows || glm::length(lighting.lightColor) <= 0) {
        // Zero marks the map as stale, so it is drawn afresh once shadows come back.
        shadowFramesServed = 0;
        return;
    }
    // The enum's value is the side in pixels: Medium is 1024.
    int resolution = int(quality.ShadowMapSize);
    if (!shadowMap || shadowMap->size != resolution) {
        shadowFramesServed = 0;
        shadowMap = std::make_unique<GL::DepthTarget>(resolution);
        if (!shadowMap->IsComplete()) Log::Error("shadow map {0}x{0}: framebuffer is incomplete", resolution);
    }
    if (!shadowMap->IsComplete()) return;
    // What the map was fitted to. If camera or light moves too far from it, the map no longer
    // covers the view.
    const ShadowPose pose{camera.InstanceId(), camera.transform().position(), camera.transform().forward(),
                          lighting.lightDirection, camera.FieldOfView};
    if (shadowFramesServed > 0 &&
        ShadowMapStillServes(shadowPose, pose, shadowFramesServed, std::max(1, quality.ShadowRefreshFrames))) {
        // Drawing sets the count to 1 and each reuse adds one; with a refresh of 3 a map is drawn
        // and then serves two more frames, as long as the pose holds.
        ++shadowFramesServed;
        lighting.shadows = true;
        // The old matrix goes with the old map; a newly fitted one would shift the shadows on the
        // ground.
        lighting.shadowMatrix = shadowMatrix;
        return;
    }
    // Shadows reach to ShadowDistance but not past the camera's far plane. The nearer the end, the
    // more map pixels fall on each unit.
    ShadowLens lens{camera.FieldOfView, size.y > 0 ? size.x / size.y : 1, camera.NearClipPlane,
                    std::min(quality.ShadowDistance, camera.FarClipPlane)};
    View light;
    light.viewProjection = FitShadowToView(camera.ViewMatrix(), lens, lighting.lightDirection, resolution, ShadowCasterReach);
    light.forward = glm::normalize(lighting.lightDirection);
    // Collect measures depth from this point along the light, so something level with the eye in
    // that direction counts as 30 deep.
    light.position = camera.transform().position() - light.forward * ShadowCasterReach;
    light.size = {float(resolution), float(resolution)};
    // An object on a layer the camera does not show casts no shadow either.
    light.cullingMask = camera.CullingMask;
    // Keeps the merged meshes of this pass apart from the camera's, whose triangles are chosen for
    // another eye.
    light.camera = ShadowViewId;
    // Detail as the camera picks it around the middle of the shadows' reach.
    light.pixelsPerUnitAtOne = size.y / (2 * std::tan(glm::radians(glm::clamp(camera.FieldOfView, 1e-3f, 179.0f)) * 0.5f));

    // The casters are drawn in counts of their own: the frame's figures are the cameras'.
    RenderStats cameraStats = *stats;
    std::vector<DrawItem> items = Collect(light);
    std::vector<const DrawItem*> casters;
    for (const DrawItem& item : items)
        if (item.castsShadows && item.material->Lit && !item.material->Transparent && item.color.a >= 1)
            casters.push_back(&item);
    std::vector<Batch> batches = OpaqueBatches(std::move(casters));
    UploadInstances(batches, shadowInstanceBuffer, shadowInstanceCapacity);
    // All triangles are kept, to match the culling switched off below.
    PrepareMerged(batches, light, false);
    shadowMap->Bind();
    glViewport(0, 0, resolution, resolution);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // open shapes (leaves, cards) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);  // against surfaces shadowing themselves
    for (const Batch& batch : batches) DrawCasterBatch(batch, light);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    // Taken before the saved figures are put back, because that also resets the draw count.
    int casterDraws = stats->drawCalls - cameraStats.drawCalls;
    *stats = cameraStats;
    stats->shadowDrawCalls += casterDraws;

    // Maps clip space to texture space on all three axes: halving and then adding a half takes -1
    // to 0, 0 to 0.5 and 1 to 1.
    const Matrix4 toTexture = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
    lighting.shadows = true;
    lighting.shadowMatrix = shadowMatrix = toTexture * light.viewProjection;
    shadowPose = pose;
    shadowFramesServed = 1;
}

// Copies the colours pixel for pixel, without scaling, and leaves the window's framebuffer bound
// for reading and drawing.
void Renderer::Impl::CopyToScreen(const GL::Framebuffer& picture) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.Id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, picture.width, picture.height, 0, 0, picture.width, picture.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Like SizedFramebuffer, but a change in the number of samples also makes a new target.
GL::MultisampleFramebuffer* Renderer::Impl::MultisampleTarget(int width, int height, int samples) {
    int w = std::max(1, width), h = std::max(1, height);
    if (!multisampleTarget || multisampleTarget->width != w || multisampleTarget->height != h ||
        multisampleTarget->samples != samples) {
        multisampleTarget = std::make_unique<GL::MultisampleFramebuffer>(w, h, samples);
        if (!multisampleTarget->IsComplete())
            Log::Error("multisampled target {}x{} ({} samples): framebuffer is incomplete", w, h, samples);
    }
    return multisampleTarget.get();
}

// ---- the service ----------------------------------------------------------------------------

Renderer::Renderer(Runtime& rt) : runtime(rt), impl(std::make_unique<Impl>(rt)) {
    // Impl counts into this object's member through a pointer, so the renderer must stay at its
    // address.
    impl->stats = &stats;
    runtime.AddSystem(FramePhase::Render, this);
}

// Leaves the runtime's list first, so no frame can be run on a renderer whose members are being
// destroyed.
Renderer::~Renderer() { runtime.RemoveSystem(this); }

bool Renderer::IsReady() const { return impl->ready; }

// Compiles the variants not built yet and returns how many there were; a value that appears twice
// is counted once.
int Renderer::WarmUpSurfaceShaders(const std::vector<unsigned>& features) {
    int compiled = 0;
    for (unsigned f : features) {
        if (impl->surfacePrograms.count(f)) continue;
        impl->SurfaceProgram(f);
        ++compiled;
    }
    return compiled;
}

void Renderer::RunPhase(FramePhase phase, Runtime& rt) {
    if (phase == FramePhase::Render) RenderFrame(rt.GetInput().ScreenSize());
}

// Draws a whole frame for a window of `size` pixels. The figures are reset first, so they read
// zero when the shaders failed and nothing is drawn.
void Renderer::RenderFrame(Vector2 size) {
    stats = {};
    if (!impl->ready) return;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    // Found once a frame: the search walks every loaded object.
    const RenderSettings* settings = RenderSettings::Current();
    FrameLighting lighting = impl->Lighting(settings);
    impl->frameCanvases = UIPainter::RootCanvases();
    std::vector<Camera*> cameras;
    // Copied, because sorting the shared list itself would change the order the components were
    // added in.
    for (Camera* c : RenderList<Camera>::Items()) cameras.push_back(c);
    // Render-texture cameras first (their pictures appear on screen this frame), then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->TargetTexture != nullptr, tb = b->TargetTexture != nullptr;
        if (ta != tb) return ta;
        // Lower depths are drawn first, so a camera with a higher one paints over them. Equal
        // depths keep the list's order.
        return a->Depth < b->Depth;
    });
    // One shadow map a frame, around what the first screen camera sees; pictures drawn into
    // textures (previews) are lit without it.
    FrameLighting screenLighting = lighting;
    auto firstScreenCamera = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->TargetTexture; });
    // Works on a copy of the lighting: texture cameras go on using the one without shadows.
    if (firstScreenCamera != cameras.end()) impl->DrawShadowMap(**firstScreenCamera, size, screenLighting);
    const RenderQuality& quality = runtime.Service<RenderQuality>();
    bool screenDrawn = false;
    for (Camera* camera : cameras) {
        Vector2 targetSize = size;
        const PostProcess* post = camera->TargetTexture ? nullptr : camera->gameObject().GetComponent<PostProcess>();
        // A disabled or missing component gives an empty plan, and the camera then draws straight
        // into the window.
        PostProcess::Plan plan = post && post->IsActiveAndEnabled() ? post->PlanFor(quality) : PostProcess::Plan{};
        if (!plan.offScreen) post = nullptr;
        // A 1920 x 1080 window at a scale of 0.5 gives 960 x 540; fractions are cut off and no
        // side falls below 1.
        const Vector2 scaledSize(std::max(1, int(size.x * plan.scale)), std::max(1, int(size.y * plan.scale)));
        // Multisampled pictures are resolved into the pass's input (a resolve needs the same
        // format on both sides, which the window's need not have), then passed or copied on.
        const bool multisampled = plan.samples > 0;
        if (camera->TargetTexture) {
            GL::Framebuffer* fb = impl->TargetFor(*camera->TargetTexture);
            fb->Bind();
            // The view must use the texture's own size, not the window's, or the picture would
            // have the wrong aspect.
            targetSize = {float(fb->width), float(fb->height)};
            impl->targets[camera->TargetTexture->InstanceId()].frame = runtime.GetClock().frameCount();
            // Raw images name it by its resource path, or by its object name when made in code.
            const RenderTexture& rt = *camera->TargetTexture;
            const std::string& name = rt.Path().empty() ? rt.Name() : rt.Path();
            // When two textures share a name, the one drawn last is found under it.
            if (!name.empty()) impl->namedTargets[name] = rt.InstanceId();
            ++camera->TargetTexture->RenderedFrames;
        } else if (multisampled) {
            impl->MultisampleTarget(int(scaledSize.x), int(scaledSize.y), plan.samples)->Bind();
            targetSize = scaledSize;
            screenDrawn = true;
        } else if (post) {
            GL::Framebuffer* fb = impl->PostTarget(int(scaledSize.x), int(scaledSize.y));
            fb->Bind();
            targetSize = {float(fb->width), float(fb->height)};
            screenDrawn = true;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            screenDrawn = true;
        }
        glViewport(0, 0, GLsizei(targetSize.x), GLsizei(targetSize.y));
        // Made after the target is chosen, since the aspect and the pixel sizes depend on it.
        View view = MakeView(*camera, targetSize);
        // A mirrored projection turns the winding of every triangle over.
        glFrontFace(camera->Mirrored ? GL_CCW : GL_CW);
        bool sky = impl->Clear(*camera);
        impl->DrawScene(view, camera->TargetTexture ? lighting : screenLighting, settings, sky);
        impl->DrawWorldCanvases(view);
        glFrontFace(GL_CW);
        if (multisampled) {
            // Resolving has to wait until scene and world canvases are drawn. Without a pass to
            // follow, the resolved picture is copied to the window as it is.
            GL::Framebuffer* resolved = impl->PostTarget(int(scaledSize.x), int(scaledSize.y));
            impl->multisampleTarget->Resolve(resolved->Id());
            if (!plan.pass) impl->CopyToScreen(*resolved);
        }
        if (plan.pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // A plan with a pass must be an off-screen one as well: `post` was set to null above
            // otherwise. `size` is the full window, so a picture drawn at a smaller scale is
            // stretched here.
            impl->ApplyPostProcess(*post, size, plan.fxaa);
        }
        ++stats.cameras;
    }
    glFrontFace(GL_CW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    // With texture cameras alone, or none at all, nothing has painted the window; it is cleared so
    // that the canvases do not lie over an old picture.
    if (!screenDrawn) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Drawn last and at the window's full size, so screen canvases are neither scaled down nor
    // post-processed.
    impl->DrawScreenCanvases(size);
    if (runtime.GetClock().frameCount() % 300 == 0) impl->PruneCaches();
}

// Reads the window's picture, so it must be called while that is still in the framebuffer. Rows
// come bottom first, as OpenGL stores them.
PixelImage Renderer::ReadPixels(int width, int height) const {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // Blending leaves arbitrary alpha in the window; every fourth byte is set to opaque so that a
    // saved picture does not look see-through.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

// Returns an empty image when no camera has drawn into the texture yet. The size is the
// framebuffer's, which may differ from the texture's fields if those were changed since. Unlike
// ReadPixels it keeps the alpha as drawn.
PixelImage Renderer::ReadTexture(const RenderTexture& texture) const {
    auto it = impl->targets.find(texture.InstanceId());
    if (it == impl->targets.end() || !it->second.framebuffer) return {};
    GL::Framebuffer& fb = *it->second.framebuffer;
    PixelImage image;
    image.width = fb.width;
    image.height = fb.height;
    image.pixels.resize(size_t(fb.width) * fb.height * 4);
    fb.Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fb.width, fb.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace Engine
