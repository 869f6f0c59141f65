#pragma once
// A surface the renderer draws this frame (the renderer's own files only).
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    const Material* material;
    Matrix4 model;
    Color color;
    float distance;
    const std::vector<Matrix4>* bones;  // skinned meshes
    float outlineWidth = 0;
    Color outlineColor = Color::Clear();
    Color glow = Color::Clear();  // inner glow, a = strength
    bool outlineThroughWalls = false;
    bool castsShadows = true;
};

}  // namespace Engine
