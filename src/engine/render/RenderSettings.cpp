/*
 * Keeps the enabled settings components in the runtime's render list and picks the one that
 * applies to the whole picture, searching the loaded objects just when several are enabled at
 * once.
 */
#include "engine/render/RenderSettings.h"

#include "engine/Find.h"
#include "engine/render/RenderList.h"

namespace Engine {

void RenderSettings::Visit(FieldVisitor& v) {
    v("AmbientColor", AmbientColor);
    v("Fog", Fog);
    v("FogColor", FogColor);
    v("FogDensity", FogDensity);
    v("SkyTopColor", SkyTopColor);
    v("SkyHorizonColor", SkyHorizonColor);
    v("SkyBottomColor", SkyBottomColor);
    v("SkyExposure", SkyExposure);
    v("SkyMaterial", SkyMaterial);
}

void RenderSettings::OnEnable() { RenderList<RenderSettings>::Add(this); }
void RenderSettings::OnDisable() { RenderList<RenderSettings>::Remove(this); }

RenderSettings* RenderSettings::Current() {
    const auto& enabled = RenderList<RenderSettings>::Items();
    if (enabled.size() <= 1) return enabled.empty() ? nullptr : enabled.front();
    // Several: the first in the scenes' order applies (searching walks every loaded object).
    for (RenderSettings* s : FindObjectsOfType<RenderSettings>())
        if (s->IsActiveAndEnabled()) return s;
    // Reached when several are listed but the search finds none that is active and enabled; the
    // caller then draws with the defaults.
    return nullptr;
}

}  // namespace Engine
