#pragma once
// Highlights the meshes on its object and below it: a coloured outline of OutlineWidth pixels
// around their silhouette, and an inner glow toward the edges (GlowColor, its alpha the
// strength). The outline is hidden behind other surfaces unless VisibleThroughWalls is set.
#include "engine/Component.h"
#include "engine/render/RenderList.h"

namespace Engine {

class Outline final : public Component {
    RAILSHOT_TYPE(Outline, "Engine.Outline")

public:
    Color OutlineColor{1, 1, 1, 1};
    float OutlineWidth = 4;  // pixels
    Color GlowColor{1, 1, 1, 0};
    bool VisibleThroughWalls = false;

    void Visit(FieldVisitor& v) override {
        v("OutlineColor", OutlineColor);
        v("OutlineWidth", OutlineWidth);
        v("GlowColor", GlowColor);
        v("VisibleThroughWalls", VisibleThroughWalls);
    }

    void OnEnable() override { RenderList<Outline>::Add(this); }
    void OnDisable() override { RenderList<Outline>::Remove(this); }
};

}  // namespace Engine
