#include "engine/render/RenderSettings.h"

#include "engine/Find.h"

namespace Engine {

void RenderSettings::Visit(FieldVisitor& v) {
    v("AmbientColor", AmbientColor);
    v("Fog", Fog);
    v("FogColor", FogColor);
    v("FogDensity", FogDensity);
    v("SkyTopColor", SkyTopColor);
    v("SkyHorizonColor", SkyHorizonColor);
    v("SkyBottomColor", SkyBottomColor);
    v("SkyMaterial", SkyMaterial);
}

RenderSettings* RenderSettings::Current() {
    for (RenderSettings* s : FindObjectsOfType<RenderSettings>())
        if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace Engine
