#pragma once
// A blood effect: its particles spray from the object's position (authored on the template),
// and a pool (decal) lies on the ground below, either on the floor plane right under the effect
// or where the spray meets the floor (the average of the effect's spray ray and the floor).
// The pool is an object of its own (the effect may be mirrored) that goes with the effect, a
// splat drawn with DecalMaterial (tinted DecalColor) turned by a random angle.
// Destroys itself after its lifetime on the game clock.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

namespace Engine {
class GameObject;
}

namespace Classes::Impl::Presentation {

class BloodEffect final : public Engine::Component {
    RAILSHOT_TYPE(BloodEffect, "Classes.Impl.Presentation.BloodEffect")

public:
    /// Side length of the pool.
    float DecalSize = 0.6f;
    Engine::Color DecalColor{0.45f, 0.02f, 0.02f, 1};
    /// Height of the pool above the ground (against flicker).
    float DecalLift = 0.01f;
    /// The splat's look; none: a plain square.
    std::shared_ptr<Engine::Material> DecalMaterial;
    /// Whether the game's blood recolouring (BloodFXReplacement) applies to it.
    bool CanBeReplaced = true;

    /// Ground height and decal mode; call before the effect's first frame.
    void Setup(float groundHeight, bool decalAlongForward);
    float GroundHeight() const { return groundHeight; }
    bool IsDecalAlongForward() const { return decalAlongForward; }
    void SetDecalAlongForward(bool value) { decalAlongForward = value; }
    /// Speed of the effect's own clock (its particle systems).
    void SetTimeScale(float scale);
    /// Destroys the effect `seconds` of game time from now.
    void DestroyAfter(float seconds);
    /// The pool, once placed.
    Engine::GameObject* Decal() const;
    /// Where the pool lies for the current pose and settings.
    Engine::Vector3 DecalPosition() const;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceDecal();

    float groundHeight = 0;
    bool hasGround = false;
    bool decalAlongForward = true;
    float lifetimeLeft = -1;
    Engine::Ref<Engine::GameObject> decal;
};

}  // namespace Classes::Impl::Presentation
