#pragma once
// One look of a level's surroundings: a three-colour gradient sky (or a sky material that
// replaces it), and the fog and ambient colours that go with it.
#include <memory>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

namespace Classes::Impl::Presentation {

class EnvPreset final : public Engine::Asset {
    RAILSHOT_TYPE(EnvPreset, "Classes.Impl.Presentation.EnvPreset")

public:
    Engine::Color SkyTop{0.25f, 0.45f, 0.85f, 1};
    Engine::Color SkyMid{0.85f, 0.88f, 0.92f, 1};
    Engine::Color SkyBottom{0.3f, 0.28f, 0.25f, 1};
    /// When set, replaces the gradient sky.
    std::shared_ptr<Engine::Material> CustomSkybox;
    Engine::Color FogColor{0.55f, 0.58f, 0.62f, 1};
    Engine::Color AmbientColor{0.35f, 0.35f, 0.4f, 1};

    void Visit(Engine::FieldVisitor& v) override {
        v("SkyTop", SkyTop);
        v("SkyMid", SkyMid);
        v("SkyBottom", SkyBottom);
        v("CustomSkybox", CustomSkybox);
        v("FogColor", FogColor);
        v("AmbientColor", AmbientColor);
    }
};

}  // namespace Classes::Impl::Presentation
