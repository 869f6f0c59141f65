#include "engine/render/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/Shaders.h"

namespace Engine {
namespace {

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

void SetMatrix(GLint location, const Matrix4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
void SetVec3(GLint location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

View MakeView(const Camera& camera, Vector2 size) {
    View v;
    v.view = camera.ViewMatrix();
    float aspect = size.y > 0 ? size.x / size.y : 1;
    float nearPlane = std::max(camera.NearClipPlane, 1e-4f);
    v.projection = glm::perspective(glm::radians(glm::clamp(camera.FieldOfView, 1e-3f, 179.0f)), aspect, nearPlane,
                                    std::max(camera.FarClipPlane, nearPlane * 1.001f));
    v.viewProjection = v.projection * v.view;
    v.position = camera.transform().position();
    v.forward = camera.transform().forward();
    v.size = size;
    v.cullingMask = camera.CullingMask;
    return v;
}

}  // namespace

// ---- resources ------------------------------------------------------------------------------

Renderer::Impl::Impl(Runtime& rt) : runtime(rt) {
    bool ok = surface.Build("built-in surface shader", Shaders::SurfaceVertex, Shaders::SurfaceFragment);
    ok &= skinned.Build("built-in skinned shader", Shaders::SurfaceVertex, Shaders::SurfaceFragment, "#define SKINNED 1");
    ok &= sky.Build("built-in sky shader", Shaders::SkyVertex, Shaders::SkyFragment);
    ok &= overlay.Build("built-in overlay shader", Shaders::OverlayVertex, Shaders::OverlayFragment);
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    const unsigned char pixel[4] = {255, 255, 255, 255};
    white = std::make_unique<GL::Texture2D>(1, 1, pixel, false);
    ready = ok;
}

Renderer::Impl::~Impl() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteVertexArrays(1, &emptyVao);
}

GL::MeshBuffers* Renderer::Impl::Buffers(const std::shared_ptr<const Mesh>& mesh) {
    CachedMesh& cached = meshes[mesh.get()];
    if (!cached.buffers || cached.mesh.lock() != mesh || cached.buffers->version != mesh->Version()) {
        cached.mesh = mesh;
        cached.buffers = std::make_unique<GL::MeshBuffers>(*mesh, instanceBuffer);
    }
    return cached.buffers.get();
}

const GL::Texture2D* Renderer::Impl::MaterialTexture(const Material& material) {
    return material.Texture.empty() ? white.get() : TextureFile(material.Texture);
}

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

GL::Framebuffer* Renderer::Impl::TargetFor(RenderTexture& texture) {
    Target& target = targets[texture.InstanceId()];
    int w = std::max(1, texture.Width), h = std::max(1, texture.Height);
    if (!target.framebuffer || target.framebuffer->width != w || target.framebuffer->height != h) {
        target.framebuffer = std::make_unique<GL::Framebuffer>(w, h);
        if (!target.framebuffer->IsComplete()) Log::Error("render texture {}x{}: framebuffer is incomplete", w, h);
    }
    return target.framebuffer.get();
}

void Renderer::Impl::PruneCaches() {
    std::erase_if(meshes, [](auto& entry) { return entry.second.mesh.expired(); });
}

// ---- frame ----------------------------------------------------------------------------------

FrameLighting Renderer::Impl::Lighting() const {
    FrameLighting l;
    for (Light* light : RenderList<Light>::Items()) {
        l.lightDirection = light->transform().forward();
        l.lightColor = Rgb(light->LightColor) * light->Intensity;
        break;
    }
    if (RenderList<Light>::Items().empty()) l.lightColor = Vector3(0);
    if (RenderSettings* s = RenderSettings::Current()) {
        l.ambient = Rgb(s->AmbientColor);
        l.fog = s->Fog;
        l.fogColor = Rgb(s->FogColor);
        l.fogDensity = s->FogDensity;
    }
    return l;
}

void Renderer::Impl::DrawSky(const View& view, const Camera& camera) {
    (void)camera;
    RenderSettings* s = RenderSettings::Current();
    RenderSettings defaults;
    const RenderSettings& settings = s ? *s : defaults;
    sky.Use();
    SetMatrix(sky.Uniform("uInvViewProj"), glm::inverse(view.viewProjection));
    SetVec3(sky.Uniform("uCameraPos"), view.position);
    SetVec3(sky.Uniform("uTop"), Rgb(settings.SkyTopColor));
    SetVec3(sky.Uniform("uHorizon"), Rgb(settings.SkyHorizonColor));
    SetVec3(sky.Uniform("uBottom"), Rgb(settings.SkyBottomColor));
    const GL::Texture2D* panorama = settings.SkyMaterial ? MaterialTexture(*settings.SkyMaterial) : nullptr;
    bool usePanorama = settings.SkyMaterial != nullptr;
    if (usePanorama && !panorama) panorama = white.get();
    glUniform1i(sky.Uniform("uPanorama"), usePanorama ? 1 : 0);
    Color tint = usePanorama ? (MaterialTexture(*settings.SkyMaterial) ? settings.SkyMaterial->BaseColor
                                                                       : Material::Fallback()->BaseColor)
                             : Color::White();
    SetColor(sky.Uniform("uTint"), tint);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, panorama ? panorama->Id() : white->Id());
    glUniform1i(sky.Uniform("uTexture"), 0);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::Clear(const View& view, const Camera& camera) {
    glClearDepth(1.0);
    glClearStencil(0);
    switch (camera.ClearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawSky(view, camera);
            break;
        case CameraClearFlags::SolidColor: {
            Color c = camera.BackgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
}

namespace {

bool InMask(const View& view, const GameObject& object) {
    int layer = object.Layer();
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

std::vector<DrawItem> Renderer::Impl::Collect(const View& view) {
    std::vector<DrawItem> items;
    Frustum frustum(view.viewProjection);
    auto outlined = OutlinedObjects();
    auto outlineOf = [&](const GameObject& o) -> const Outline* {
        if (outlined.empty()) return nullptr;
        auto it = outlined.find(&o);
        return it == outlined.end() ? nullptr : it->second;
    };
    auto visible = [&](const Bounds& bounds) {
        if (frustum.Intersects(bounds)) return true;
        ++stats->objectsCulled;
        return false;
    };
    auto usable = [&](const Material* material) {
        return MaterialTexture(*material) ? material : Material::Fallback().get();
    };
    for (MeshRenderer* r : RenderList<MeshRenderer>::Items()) {
        if (!InMask(view, r->gameObject())) continue;
        auto mesh = r->GetMesh();
        if (!mesh) continue;
        Bounds bounds = r->WorldBounds();
        if (!visible(bounds)) continue;
        items.push_back({mesh, usable(r->GetMaterial().get()), r->transform().localToWorldMatrix(), r->Tint,
                         glm::dot(bounds.center - view.position, view.forward), nullptr});
        ApplyOutline(items.back(), outlineOf(r->gameObject()));
    }
    static const std::shared_ptr<Material> plain = std::make_shared<Material>();
    for (SkinnedMeshRenderer* r : RenderList<SkinnedMeshRenderer>::Items()) {
        if (!InMask(view, r->gameObject()) || !r->SharedMesh) continue;
        Bounds bounds = r->WorldBounds();
        if (!visible(bounds)) continue;
        const std::vector<Matrix4>& bones = r->BoneMatrices();
        bool skinned = !bones.empty();
        const Material* material = usable(r->SharedMaterial ? r->SharedMaterial.get() : plain.get());
        items.push_back({r->SharedMesh, material, skinned ? Matrix4(1.0f) : r->transform().localToWorldMatrix(),
                         r->Tint, glm::dot(bounds.center - view.position, view.forward), skinned ? &bones : nullptr});
        ApplyOutline(items.back(), outlineOf(r->gameObject()));
    }
    return items;
}

void Renderer::Impl::DrawParticles(const View& view, const FrameLighting& lighting) {
    static const std::shared_ptr<Material> defaultMaterial = [] {
        auto m = std::make_shared<Material>();
        m->Lit = false;
        m->Transparent = true;
        m->DoubleSided = true;
        return m;
    }();
    auto quad = Primitives::Get(PrimitiveType::Quad);
    Quaternion facing = glm::quat_cast(glm::inverse(Matrix4(glm::mat3(view.view))) *
                                       glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)));
    std::vector<DrawItem> items;
    std::vector<const DrawItem*> batch;
    for (ParticleSystem* system : RenderList<ParticleSystem>::Items()) {
        if (!InMask(view, system->gameObject()) || system->particleCount() == 0) continue;
        const Material* material = system->SharedMaterial ? system->SharedMaterial.get() : defaultMaterial.get();
        items.clear();
        for (const auto& p : system->Particles()) {
            Color c = p.color;
            c.a *= 1 - Mathf::Clamp01(p.age / std::max(p.lifetime, 1e-4f));  // fades out
            items.push_back({quad, material, TRS(p.position, facing, Vector3(p.size)), c, 0, nullptr});
        }
        batch.clear();
        for (auto& item : items) batch.push_back(&item);
        DrawBatch(batch, view, lighting);
    }
}

void Renderer::Impl::SetSurfaceUniforms(const GL::Program& p, const View& view, const FrameLighting& l) {
    p.Use();
    SetMatrix(p.Uniform("uViewProj"), view.viewProjection);
    glUniform2f(p.Uniform("uViewport"), view.size.x, view.size.y);
    glUniform1f(p.Uniform("uExtrude"), 0);
    glUniform1i(p.Uniform("uFlat"), 0);
    SetVec3(p.Uniform("uLightDir"), l.lightDirection);
    SetVec3(p.Uniform("uLightColor"), l.lightColor);
    SetVec3(p.Uniform("uAmbient"), l.ambient);
    SetVec3(p.Uniform("uCameraPos"), view.position);
    glUniform1i(p.Uniform("uFog"), l.fog ? 1 : 0);
    SetVec3(p.Uniform("uFogColor"), l.fogColor);
    glUniform1f(p.Uniform("uFogDensity"), l.fogDensity);
    glUniform4f(p.Uniform("uGlow"), 0, 0, 0, 0);
    glUniform1i(p.Uniform("uTexture"), 0);
}

void Renderer::Impl::SetMaterialUniforms(const GL::Program& p, const Material& m) {
    SetColor(p.Uniform("uBaseColor"), m.BaseColor);
    SetVec3(p.Uniform("uEmission"), Rgb(m.Emission) * m.Emission.a);
    glUniform1i(p.Uniform("uLit"), m.Lit ? 1 : 0);
    const GL::Texture2D* texture = MaterialTexture(m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->Id() : white->Id());
    if (m.DoubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
}

void Renderer::Impl::DrawBatch(const std::vector<const DrawItem*>& items, const View& view, const FrameLighting& l) {
    if (items.empty()) return;
    const DrawItem& first = *items.front();
    GL::MeshBuffers* buffers = Buffers(first.mesh);
    const GL::Program& program = first.bones ? skinned : surface;
    SetSurfaceUniforms(program, view, l);
    SetMaterialUniforms(program, *first.material);
    if (first.bones && !first.bones->empty())
        glUniformMatrix4fv(program.Uniform("uBones"), GLsizei(std::min<size_t>(first.bones->size(), Shaders::MaxBones)),
                           GL_FALSE, glm::value_ptr(first.bones->front()));
    if (first.glow.a > 0) SetColor(program.Uniform("uGlow"), first.glow);
    instances.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        std::copy_n(glm::value_ptr(items[i]->model), 16, instances[i].model);
        Color c = items[i]->color;
        instances[i].color[0] = c.r;
        instances[i].color[1] = c.g;
        instances[i].color[2] = c.b;
        instances[i].color[3] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(GL::InstanceData)), instances.data(),
                 GL_STREAM_DRAW);
    buffers->Bind();
    glDrawElementsInstanced(GL_TRIANGLES, buffers->IndexCount(), GL_UNSIGNED_INT, nullptr, GLsizei(items.size()));
    ++stats->drawCalls;
    stats->objectsDrawn += int(items.size());
}

void Renderer::Impl::DrawOutlines(const std::vector<DrawItem>& items, const View& view) {
    // The shell is drawn where the object itself did not mark the stencil.
    for (const DrawItem& item : items) {
        if (item.outlineWidth <= 0) continue;
        const GL::Program& program = item.bones ? skinned : surface;
        program.Use();
        SetMatrix(program.Uniform("uViewProj"), view.viewProjection);
        glUniform2f(program.Uniform("uViewport"), view.size.x, view.size.y);
        glUniform1f(program.Uniform("uExtrude"), item.outlineWidth);
        glUniform1i(program.Uniform("uFlat"), 1);
        SetColor(program.Uniform("uBaseColor"), item.outlineColor);
        if (item.bones && !item.bones->empty())
            glUniformMatrix4fv(program.Uniform("uBones"), GLsizei(std::min<size_t>(item.bones->size(), Shaders::MaxBones)),
                               GL_FALSE, glm::value_ptr(item.bones->front()));
        GL::InstanceData instance;
        std::copy_n(glm::value_ptr(item.model), 16, instance.model);
        std::fill_n(instance.color, 4, 1.0f);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof instance, &instance, GL_STREAM_DRAW);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilMask(0);
        glDisable(GL_CULL_FACE);
        if (item.outlineThroughWalls) glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        Buffers(item.mesh)->Bind();
        glDrawElementsInstanced(GL_TRIANGLES, Buffers(item.mesh)->IndexCount(), GL_UNSIGNED_INT, nullptr, 1);
        ++stats->drawCalls;
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
    }
}

void Renderer::Impl::DrawScene(const View& view, const FrameLighting& lighting) {
    std::vector<DrawItem> items = Collect(view);
    std::vector<const DrawItem*> opaque, transparent, outlined;
    for (auto& item : items) {
        if (item.material->Transparent || item.color.a < 1) transparent.push_back(&item);
        else opaque.push_back(&item);
    }
    // Batches: same mesh, material, skin and glow; outlined objects alone (they mark the stencil).
    auto key = [](const DrawItem* d) {
        return std::make_tuple(d->outlineWidth > 0, d->material, d->mesh.get(), d->bones, d->glow.a);
    };
    std::sort(opaque.begin(), opaque.end(), [&](const DrawItem* a, const DrawItem* b) { return key(a) < key(b); });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    std::vector<const DrawItem*> batch;
    auto flush = [&] {
        DrawBatch(batch, view, lighting);
        batch.clear();
    };
    for (const DrawItem* item : opaque) {
        bool alone = item->outlineWidth > 0 || item->bones;
        if (!batch.empty() && (alone || key(batch.front()) != key(item))) flush();
        if (item->outlineWidth > 0) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        batch.push_back(item);
        if (alone) {
            flush();
            glDisable(GL_STENCIL_TEST);
        }
    }
    flush();
    DrawOutlines(items, view);
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : transparent) {
        batch.push_back(item);
        flush();
    }
    DrawParticles(view, lighting);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// ---- the service ----------------------------------------------------------------------------

Renderer::Renderer(Runtime& rt) : runtime(rt), impl(std::make_unique<Impl>(rt)) {
    impl->stats = &stats;
    runtime.AddSystem(FramePhase::Render, this);
}

Renderer::~Renderer() { runtime.RemoveSystem(this); }

bool Renderer::IsReady() const { return impl->ready; }

void Renderer::RunPhase(FramePhase phase, Runtime& rt) {
    if (phase == FramePhase::Render) RenderFrame(rt.GetInput().ScreenSize());
}

void Renderer::RenderFrame(Vector2 size) {
    stats = {};
    if (!impl->ready) return;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    FrameLighting lighting = impl->Lighting();
    std::vector<Camera*> cameras;
    for (Camera* c : RenderList<Camera>::Items()) cameras.push_back(c);
    // Render-texture cameras first (their pictures appear on screen this frame), then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->TargetTexture != nullptr, tb = b->TargetTexture != nullptr;
        if (ta != tb) return ta;
        return a->Depth < b->Depth;
    });
    bool screenDrawn = false;
    for (Camera* camera : cameras) {
        Vector2 targetSize = size;
        if (camera->TargetTexture) {
            GL::Framebuffer* fb = impl->TargetFor(*camera->TargetTexture);
            fb->Bind();
            targetSize = {float(fb->width), float(fb->height)};
            impl->targets[camera->TargetTexture->InstanceId()].frame = runtime.GetClock().frameCount();
            if (!camera->TargetTexture->Path().empty())
                impl->namedTargets[camera->TargetTexture->Path()] = camera->TargetTexture->InstanceId();
            ++camera->TargetTexture->RenderedFrames;
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            screenDrawn = true;
        }
        glViewport(0, 0, GLsizei(targetSize.x), GLsizei(targetSize.y));
        View view = MakeView(*camera, targetSize);
        impl->Clear(view, *camera);
        impl->DrawScene(view, lighting);
        impl->DrawWorldCanvases(view);
        ++stats.cameras;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
    if (!screenDrawn) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    impl->DrawScreenCanvases(size);
    if (runtime.GetClock().frameCount() % 300 == 0) impl->PruneCaches();
}

PixelImage Renderer::ReadPixels(int width, int height) const {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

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
