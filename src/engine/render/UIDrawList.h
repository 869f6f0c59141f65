#pragma once
// Triangles of widgets ready for the GPU: positions (screen pixels or world units), texture
// coordinates and colours, in commands that share a texture and a clip rectangle.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct UIVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct UIDrawCommand {
    uint32_t texture;  // GL texture name
    uint32_t first, count;
    std::optional<Rect> clip;  // screen pixels
};

class UIDrawList {
public:
    std::vector<UIVertex> vertices;
    std::vector<UIDrawCommand> commands;

    /// A convex polygon as a fan from its first point.
    void Polygon(const std::vector<Vector3>& points, const std::vector<Vector2>& uvs, Color color, uint32_t texture,
                 const std::optional<Rect>& clip);
    void Clear() {
        vertices.clear();
        commands.clear();
    }
};

}  // namespace Engine
