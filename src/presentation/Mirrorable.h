#pragma once
// Shows a repeated map mirrored left to right on every second entry of a map that asks for it.
// The decision is made once per map load for every instance (ShouldMirror); each Mirrorable then
// applies it to what shares its object: a camera draws mirrored, and a world-space canvas (and
// the object itself with FlipTransform) gets a negative horizontal scale, so text drawn by a
// mirrored camera still reads the right way round. Outlines are drawn without face culling, so
// they need nothing.
#include "engine/Component.h"
#include "engine/PerRuntime.h"
#include "gameplay/maps/MapLoadMode.h"

namespace Engine {
class Camera;
class Canvas;
}  // namespace Engine

namespace Classes::Impl::Gameplay::Maps {
class Map;
}

namespace Classes::Impl::Presentation {

class Mirrorable final : public Engine::Component {
    RAILSHOT_TYPE(Mirrorable, "Classes.Impl.Presentation.Mirrorable")

public:
    bool FlipTransform = false;

    /// Subscribes the decision to every map load; called once as the game starts.
    static void InitializeMirroring();
    static bool ShouldMirror() { return shouldMirror.ValueOr(false); }
    /// The decision for the map now being loaded: only its second, fourth, ... entry, and only
    /// when it has MirrorEvery2ndEntry.
    static bool ShouldMirrorEntry(const Gameplay::Maps::Map* loading, int levelNumber);

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

private:
    static void OnMapWillLoad(Gameplay::Maps::MapLoadMode mode);
    static void SetHorizontalScale(Engine::Transform& transform, bool mirrored);

    static inline constinit const Engine::PerRuntime<bool> shouldMirror{};  // in the current runtime
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Canvas> canvas;
};

}  // namespace Classes::Impl::Presentation
