/*
 * Splits polygons into plain triangles and groups them into draw commands.
 */
#include "engine/render/UIDrawList.h"

namespace Engine {
namespace {
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}
}  // namespace

// Needs one uv for each point. Fewer than three points or a fully transparent colour adds nothing,
// not even a command.
void UIDrawList::Polygon(const std::vector<Vector3>& points, const std::vector<Vector2>& uvs, Color color,
                         uint32_t texture, const std::optional<Rect>& clip) {
    if (points.size() < 3 || color.a <= 0) return;
    // Comparing with the last command alone keeps the painting order; merging into an earlier one
    // would move triangles beneath widgets already drawn.
    if (commands.empty() || commands.back().texture != texture || !SameClip(commands.back().clip, clip))
        commands.push_back({texture, uint32_t(vertices.size()), 0, clip});
    auto vertex = [&](size_t i) {
        vertices.push_back({points[i].x, points[i].y, points[i].z, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a});
    };
    // Vertices are repeated, not indexed: 4 points give 2 triangles and 6 vertices.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        vertex(0);
        vertex(i);
        vertex(i + 1);
        commands.back().count += 3;
    }
}

}  // namespace Engine
