#pragma once
// Keeps a fixed horizontal field of view on any screen shape by setting the virtual camera's
// vertical field of view; wide screens use their own angle.
#include "engine/Component.h"

namespace Engine {
class VirtualCamera;
}

namespace Classes::Impl::Gameplay {

class HorizontalFOV final : public Engine::Component {
    RAILSHOT_TYPE(HorizontalFOV, "Classes.Impl.Gameplay.HorizontalFOV")

public:
    /// Width / height from which MVFOV applies.
    static constexpr float WideAspect = 0.7941176f;

    Engine::Ref<Engine::VirtualCamera> VirtualCamera;
    float FOV = 0;    // horizontal, degrees
    float MVFOV = 0;  // horizontal, degrees, on wide screens

    /// The vertical field of view for a screen of `screenAspect` (width / height) drawn by a
    /// lens of `lensAspect`.
    float VerticalFov(float screenAspect, float lensAspect) const;
    /// Sets the lens for a screen of `screenSize` pixels; nothing without a camera or with FOV 0.
    void Apply(Engine::Vector2 screenSize);

    void Visit(Engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace Classes::Impl::Gameplay
