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

}  // namespace Engine
