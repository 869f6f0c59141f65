#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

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
    /// rings below move down (a capsule when halfBody > 0).
    void RoundBody(float radius, float halfBody, int slices, int stacks) {
        uint32_t base = uint32_t(mesh.positions.size());
        int rings = 0;
        for (int j = 0; j <= stacks; ++j) {
            float phi = Mathf::PI * float(j) / stacks;  // 0 at the top
            // The equator ring appears twice on a capsule, once for each half.
            int copies = (halfBody > 0 && j == stacks / 2) ? 2 : 1;
            for (int c = 0; c < copies; ++c) {
                float shift = (phi < Mathf::PI * 0.5f || (copies == 2 && c == 0)) ? halfBody : -halfBody;
                if (std::abs(phi - Mathf::PI * 0.5f) < 1e-6f && copies == 1) shift = 0;
                for (int i = 0; i <= slices; ++i) {
                    float theta = 2 * Mathf::PI * float(i) / slices;
                    Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
                    Vector3 p = n * radius + Vector3(0, shift, 0);
                    float totalHeight = 2 * radius + 2 * halfBody;
                    Vertex(p, n, {float(i) / slices, (p.y + radius + halfBody) / totalHeight});
                }
                ++rings;
            }
        }
        for (int r = 0; r + 1 < rings; ++r)
            for (int i = 0; i < slices; ++i) {
                uint32_t a = base + r * (slices + 1) + i, b = a + slices + 1;
                Quad(a, a + 1, b + 1, b);
            }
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
// it is given, and each one sits on up to four triangles here.
void BuildCylinder(Builder& b, int slices) {
    auto rim = [&](int i) {
        float t = 2 * Mathf::PI * float(i) / float(slices);
        return Vector3(std::cos(t), 0, std::sin(t));
    };
    // The side: a ring at the bottom and one at the top, the seam's vertices twice (u 0 and 1).
    uint32_t side = uint32_t(b.VertexCount());
    for (int i = 0; i <= slices; ++i) {
        Vector3 n = rim(i);
        float u = float(i) / float(slices);
        b.Vertex(n * 0.5f + Vector3(0, -1, 0), n, {u, 0});
        b.Vertex(n * 0.5f + Vector3(0, 1, 0), n, {u, 1});
    }
    for (int i = 0; i < slices; ++i) {
        uint32_t bottom = side + 2 * uint32_t(i), top = bottom + 1;
        b.Quad(bottom, bottom + 2, top + 2, top);
    }
    for (float y : {1.0f, -1.0f}) {
        Vector3 up(0, y, 0);
        uint32_t centre = b.Vertex(up, up, {0.5f, 0.5f});
        for (int i = 0; i <= slices; ++i) {
            Vector3 n = rim(i);
            b.Vertex(n * 0.5f + up, up, {0.5f + n.x * 0.5f, 0.5f + n.z * 0.5f});
        }
        for (int i = 0; i < slices; ++i) b.Triangle(centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i));
    }
}

}  // namespace

std::unique_ptr<Mesh> Primitives::Build(PrimitiveType type, int detail) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = std::string(EnumName(type));
    Builder b(*mesh);
    static const int slices[DetailLevels] = {24, 12, 8, 6}, stacks[DetailLevels] = {16, 8, 6, 4};
    detail = std::clamp(detail, 0, DetailLevels - 1);
    switch (type) {
        case PrimitiveType::None: return nullptr;
        case PrimitiveType::Cube: BuildCube(b); break;
        case PrimitiveType::Sphere: b.RoundBody(0.5f, 0, slices[detail], stacks[detail]); break;
        case PrimitiveType::Capsule: b.RoundBody(0.5f, 0.5f, slices[detail], stacks[detail]); break;
        case PrimitiveType::Cylinder: BuildCylinder(b, slices[detail]); break;
        case PrimitiveType::Plane: b.Face({0, 0, 0}, {10, 0, 0}, {0, 0, 10}, Vec3::Up, 10); break;
        case PrimitiveType::Quad: b.Face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Vec3::Back); break;
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<const Mesh> Primitives::Get(PrimitiveType type, int detail) {
    static std::array<std::array<std::shared_ptr<const Mesh>, DetailLevels>, 7> built;
    auto index = static_cast<size_t>(type);
    if (type == PrimitiveType::None || index >= built.size()) return nullptr;
    // Flat shapes have one level.
    bool round = type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
    auto level = static_cast<size_t>(round ? std::clamp(detail, 0, DetailLevels - 1) : 0);
    if (!built[index][level]) built[index][level] = Build(type, int(level));
    return built[index][level];
}

}  // namespace Engine
