#pragma once
// A directional light: shines along its object's forward axis with a colour and intensity.
// The first enabled one lights the scene.
#include "engine/Component.h"
#include "engine/render/RenderList.h"

namespace Engine {

class Light final : public Component {
    RAILSHOT_TYPE(Light, "Engine.Light")

public:
    Color LightColor{1, 0.96f, 0.84f, 1};
    float Intensity = 1;

    void Visit(FieldVisitor& v) override {
        v("Color", LightColor);
        v("Intensity", Intensity);
    }

protected:
    void OnEnable() override { RenderList<Light>::Add(this); }
    void OnDisable() override { RenderList<Light>::Remove(this); }
};

}  // namespace Engine
