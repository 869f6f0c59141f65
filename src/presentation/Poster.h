#pragma once
// A framed picture on a wall of a map: a built-in sprite, or the player's own painted picture.
// The frame takes the picture's shape (its width / height as the frame's x scale). Sprites cut
// out of an atlas are kept by name for the whole run, shared by every poster that shows them.
#include <memory>

#include "engine/Math.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Material;
class MeshRenderer;
class Sprite;
}  // namespace Engine

namespace Classes::Impl::Presentation {

enum class PosterImageSource { BuiltIn = 0, UserArt = 1 };

}  // namespace Classes::Impl::Presentation

RAILSHOT_ENUM_NAMES(Classes::Impl::Presentation::PosterImageSource, "BuiltIn", "UserArt");

namespace Classes::Impl::Presentation {

class Poster final : public Gameplay::Maps::MapObject {
    RAILSHOT_TYPE(Poster, "Classes.Impl.Presentation.Poster")

public:
    PosterImageSource ImageSource = PosterImageSource::BuiltIn;
    std::shared_ptr<Engine::Sprite> Sprite;
    Engine::Color SpriteTint = Engine::Color::White();
    Engine::Color FrameColor{0.5f, 0.5f, 0.5f, 1};
    Engine::Ref<Engine::MeshRenderer> SpriteRenderer;
    Engine::Ref<Engine::MeshRenderer> FrameRenderer;

    /// Shows the picture of the current settings.
    void Invalidate();

    /// The texture cut out of a sprite's atlas (cached by the sprite's name) and its width /
    /// height; an empty name when the atlas cannot be loaded.
    struct CutOut {
        std::string texture;
        float aspect = 1;
    };
    static CutOut SpriteTexture(const Engine::Sprite& sprite);

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;

private:
    std::shared_ptr<Engine::Material> pictureMaterial;  // this poster's own, showing its picture
};

}  // namespace Classes::Impl::Presentation
