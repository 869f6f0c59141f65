#include "engine/render/Material.h"

namespace Engine {

std::shared_ptr<Material> Material::Fallback() {
    static std::shared_ptr<Material> fallback = [] {
        auto m = std::make_shared<Material>();
        m->BaseColor = Color(1, 0, 1, 1);
        m->Lit = false;
        return m;
    }();
    return fallback;
}

std::shared_ptr<Material> Material::Copy() const {
    auto m = std::make_shared<Material>();
    m->BaseColor = BaseColor;
    m->Texture = Texture;
    m->Emission = Emission;
    m->Lit = Lit;
    m->Transparent = Transparent;
    m->Additive = Additive;
    m->DoubleSided = DoubleSided;
    return m;
}

}  // namespace Engine
