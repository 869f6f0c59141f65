#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

// Slices around and stacks from pole to pole of the round primitives at each detail level.
// (Capsules need an even number of stacks: the equator ring splits into the two halves.)
constexpr int Slices[Primitives::DetailLevels] = {24, 12, 8, 6, 5}, Stacks[Primitives::DetailLevels] = {16, 8, 6, 4, 4};

class Builder {
public:
    explicit Builder(Mesh& m) : mesh(m) {}

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return uint32_t(mesh.positions.size() - 1);
    }
    /// Adds a triangle facing along its vertices' normals (clockwise from the front).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
        Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        Vector3 face = glm::cross(pb - pa, pc - pa);
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole)
        if (glm::dot(face, n) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    size_t VertexCount() const { return mesh.positions.size(); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// A flat rectangle centred at `center` spanned by `u` and `v` (full lengths), facing `n`.
    void Face(Vector3 center, Vector3 u, Vector3 v, Vector3 n, int divisions = 1) {
        uint32_t base = uint32_t(mesh.positions.size());
        for (int j = 0; j <= divisions; ++j)
            for (int i = 0; i <= divisions; ++i) {
                float s = float(i) / divisions, t = float(j) / divisions;
                Vertex(center + u * (s - 0.5f) + v * (t - 0.5f), n, {s, t});
            }
        for (int j = 0; j < divisions; ++j)
            for (int i = 0; i < divisions; ++i) {
                uint32_t a = base + j * (divisions + 1) + i;
                Quad(a, a + 1, a + divisions + 2, a + divisions + 1);
            }
    }
    /// A latitude-longitude sphere of `radius`; rings above the equator move up by `halfBody`,
    /// rings below move down (a capsule when halfBody > 0). Without `seams` the poles and the
    /// seam share one vertex each (nothing tells them apart but the texture coordinates).
    void RoundBody(float radius, float halfBody, int slices, int stacks, bool seams) {
        std::vector<std::vector<uint32_t>> rings;  // slices + 1 vertices each, the last on the seam
        for (int j = 0; j <= stacks; ++j) {
            float phi = Mathf::PI * float(j) / stacks;  // 0 at the top
            bool pole = j == 0 || j == stacks;
            // The equator ring appears twice on a capsule, once for each half.
            int copies = (halfBody > 0 && j == stacks / 2) ? 2 : 1;
            for (int c = 0; c < copies; ++c) {
                float shift = (phi < Mathf::PI * 0.5f || (copies == 2 && c == 0)) ? halfBody : -halfBody;
                if (std::abs(phi - Mathf::PI * 0.5f) < 1e-6f && copies == 1) shift = 0;
                std::vector<uint32_t>& ring = rings.emplace_back();
                for (int i = 0; i <= slices; ++i) {
                    if (!seams && i > 0 && (pole || i == slices)) {
                        ring.push_back(ring.front());
                        continue;
                    }
                    float theta = 2 * Mathf::PI * float(i) / slices;
                    Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
                    Vector3 p = n * radius + Vector3(0, shift, 0);
                    float totalHeight = 2 * radius + 2 * halfBody;
                    ring.push_back(Vertex(p, n, {float(i) / slices, (p.y + radius + halfBody) / totalHeight}));
                }
            }
        }
        for (size_t r = 0; r + 1 < rings.size(); ++r)
            for (int i = 0; i < slices; ++i) Quad(rings[r][i], rings[r][i + 1], rings[r + 1][i + 1], rings[r + 1][i]);
    }

private:
    Mesh& mesh;
};

void BuildCube(Builder& b) {
    const Vector3 axes[3] = {Vec3::Right, Vec3::Up, Vec3::Forward};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            b.Face(n * 0.5f, axes[(a + 1) % 3], axes[(a + 2) % 3], n);
        }
}

// Vertices are shared between neighbouring slices: a software rasterizer shades every vertex
// it is given, and each one sits on up to four triangles here. Without `seams` the last slice
// closes on the first one's vertices.
void BuildCylinder(Builder& b, int slices, bool seams) {
    auto rim = [&](int i) {
        float t = 2 * Mathf::PI * float(i) / float(slices);
        return Vector3(std::cos(t), 0, std::sin(t));
    };
    int last = seams ? slices : slices - 1;  // the last slice's own vertices
    auto wrap = [&](int i) { return uint32_t(i > last ? 0 : i); };
    // The side: a ring at the bottom and one at the top.
    uint32_t side = uint32_t(b.VertexCount());
    for (int i = 0; i <= last; ++i) {
        Vector3 n = rim(i);
        float u = float(i) / float(slices);
        b.Vertex(n * 0.5f + Vector3(0, -1, 0), n, {u, 0});
        b.Vertex(n * 0.5f + Vector3(0, 1, 0), n, {u, 1});
    }
    for (int i = 0; i < slices; ++i) {
        uint32_t bottom = side + 2 * wrap(i), top = bottom + 1, nextBottom = side + 2 * wrap(i + 1);
        b.Quad(bottom, nextBottom, nextBottom + 1, top);
    }
    for (float y : {1.0f, -1.0f}) {
        Vector3 up(0, y, 0);
        uint32_t centre = b.Vertex(up, up, {0.5f, 0.5f});
        for (int i = 0; i <= last; ++i) {
            Vector3 n = rim(i);
            b.Vertex(n * 0.5f + up, up, {0.5f + n.x * 0.5f, 0.5f + n.z * 0.5f});
        }
        for (int i = 0; i < slices; ++i) b.Triangle(centre, centre + 1 + wrap(i), centre + 1 + wrap(i + 1));
    }
}

}  // namespace

std::unique_ptr<Mesh> Primitives::Build(PrimitiveType type, int detail, bool seams) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = std::string(EnumName(type));
    Builder b(*mesh);
    detail = std::clamp(detail, 0, DetailLevels - 1);
    switch (type) {
        case PrimitiveType::None: return nullptr;
        case PrimitiveType::Cube: BuildCube(b); break;
        case PrimitiveType::Sphere: b.RoundBody(0.5f, 0, Slices[detail], Stacks[detail], seams); break;
        case PrimitiveType::Capsule: b.RoundBody(0.5f, 0.5f, Slices[detail], Stacks[detail], seams); break;
        case PrimitiveType::Cylinder: BuildCylinder(b, Slices[detail], seams); break;
        case PrimitiveType::Plane: b.Face({0, 0, 0}, {10, 0, 0}, {0, 0, 10}, Vec3::Up, 10); break;
        case PrimitiveType::Quad: b.Face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Vec3::Back); break;
    }
    mesh->RecalculateBounds();
    return mesh;
}

int Primitives::DetailForWidth(float pixels, float maxError) {
    // A polygon of n sides around a circle of radius r strays from it by r (1 - cos(pi / n)).
    for (int level = DetailLevels - 1; level > 0; --level)
        if (pixels * 0.5f * (1 - std::cos(Mathf::PI / float(Slices[level]))) <= maxError) return level;
    return 0;
}

float Primitives::RoundWidth(PrimitiveType type, Vector3 scale) {
    scale = glm::abs(scale);
    switch (type) {
        case PrimitiveType::Sphere: return std::max({scale.x, scale.y, scale.z});
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder: return std::max(scale.x, scale.z);  // round about the y axis
        default: return 0;
    }
}

std::shared_ptr<const Mesh> Primitives::Get(PrimitiveType type, int detail, bool seams) {
    static std::array<std::array<std::array<std::shared_ptr<const Mesh>, 2>, DetailLevels>, 7> built;
    auto index = static_cast<size_t>(type);
    if (type == PrimitiveType::None || index >= built.size()) return nullptr;
    // Flat shapes have one level and nothing to weld.
    bool round = type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
    auto level = static_cast<size_t>(round ? std::clamp(detail, 0, DetailLevels - 1) : 0);
    seams = seams || !round;
    std::shared_ptr<const Mesh>& mesh = built[index][level][seams];
    if (!mesh) mesh = Build(type, int(level), seams);
    return mesh;
}

}  // namespace Engine
