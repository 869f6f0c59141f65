/*
 * Chooses a poster's texture and aspect from the player's art or a sprite, then puts them on the
 * picture and frame renderers. Invalidate does all of this and runs at Start; after a later change
 * of settings it has to be called again.
 */
#include "presentation/Poster.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/PerRuntime.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeTextures.h"
#include "engine/render/Sprite.h"
#include "presentation/UserArt.h"

namespace Classes::Impl::Presentation {

namespace {

constinit const Engine::PerRuntime<std::map<std::string, Poster::CutOut>> cutOuts{};

}  // namespace

void Poster::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("ImageSource", ImageSource);
    v("Sprite", Sprite);
    v("SpriteTint", SpriteTint);
    v("FrameColor", FrameColor);
    v("SpriteRenderer", SpriteRenderer);
    v("FrameRenderer", FrameRenderer);
}

void Poster::Start() { Invalidate(); }

Poster::CutOut Poster::SpriteTexture(const Engine::Sprite& sprite) {
    auto& cache = cutOuts.Get();
    const std::string& name = sprite.Path().empty() ? sprite.Texture : sprite.Path();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Reached only on a cache miss. A failed cut is stored as well, with an empty texture name and
    // aspect 1, so it is not tried again for that name.
    Engine::Runtime& runtime = Engine::Runtime::Current();
    CutOut cut;
    if (auto pixels = sprite.CutOut(runtime.GetResources())) {
        cut.texture = std::string(Engine::RuntimeTextures::Prefix) + "Sprite/" + name;
        // The size has to be read before the pixels are moved into the texture service below; 200
        // x 100 pixels give an aspect of 2.
        cut.aspect = float(pixels->width) / float(pixels->height);
        runtime.Service<Engine::RuntimeTextures>().Set(cut.texture, std::move(*pixels));
    }
    return cache.emplace(name, cut).first->second;
}

void Poster::Invalidate() {
    if (Engine::MeshRenderer* frame = FrameRenderer.Get()) frame->Tint = FrameColor;
    std::string texture;
    float aspect = 1;
    if (ImageSource == PosterImageSource::UserArt) {
        UserArt* art = UserArt::IsExist() ? UserArt::Instance() : nullptr;
        texture = art ? art->GetCurrentTexture() : "";
        // Without a UserArt instance the frame falls back to a 9:16 upright shape, with no texture
        // name.
        aspect = art ? art->CurrentAspect() : 0.5625f;
    } else if (Sprite) {
        CutOut cut = SpriteTexture(*Sprite);
        texture = cut.texture;
        aspect = cut.aspect;
    }
    if (Engine::MeshRenderer* picture = SpriteRenderer.Get()) {
        // Copied once and then reused, so setting the texture here does not change the material
        // that other renderers may share.
        if (!pictureMaterial) pictureMaterial = picture->GetMaterial()->Copy();
        pictureMaterial->Texture = texture;
        picture->SharedMaterial = pictureMaterial;
        picture->Tint = SpriteTint;
    }
    if (Engine::MeshRenderer* frame = FrameRenderer.Get()) frame->transform().SetLocalScale({aspect, 1, 1});
}

}  // namespace Classes::Impl::Presentation
