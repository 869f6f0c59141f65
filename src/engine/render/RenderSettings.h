#pragma once
// Scene-wide look: ambient light, fog, and the sky (a three-colour gradient, or a sky material
// whose texture is an equirectangular panorama). The first enabled one in the loaded scenes
// applies; without one, defaults apply.
#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace Engine {

class RenderSettings final : public Component {
    RAILSHOT_TYPE(RenderSettings, "Engine.RenderSettings")

public:
    Color AmbientColor{0.35f, 0.37f, 0.42f, 1};
    bool Fog = false;
    Color FogColor{0.5f, 0.5f, 0.5f, 1};
    float FogDensity = 0.01f;  // squared exponential: visibility = exp(-(density * distance)^2)
    Color SkyTopColor{0.25f, 0.45f, 0.85f, 1};
    Color SkyHorizonColor{0.85f, 0.88f, 0.92f, 1};
    Color SkyBottomColor{0.3f, 0.28f, 0.25f, 1};
    /// Brightness of the sky (gradient or material); 1 shows its colours as they are.
    float SkyExposure = 1;
    /// When set, replaces the gradient: its colour tints its panorama texture.
    std::shared_ptr<Material> SkyMaterial;

    void Visit(FieldVisitor& v) override;

    /// The active settings, or null for the defaults.
    static RenderSettings* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
