/*
 * Builds a flat ring of coloured slices and finds the slice a ray meets. SetSlices() walks the arc
 * from StartAngle and gives each slice a child object with its own sector mesh. SliceHitBy()
 * brings a ray into local space and SliceAt() walks the same fractions in the same order, so
 * drawing and hit test agree as long as both use the same angles and radii.
 */
#include "ui/RingChart.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace Classes::Impl::UI {

namespace {

Engine::Vector3 OnRing(float yawDegrees, float radius) {
    const float yaw = glm::radians(yawDegrees);
    return {radius * std::sin(yaw), 0, radius * std::cos(yaw)};
}

/// An annulus sector between two yaws, seen from both sides.
std::shared_ptr<Engine::Mesh> SectorMesh(float from, float to, float inner, float outer, int segmentsPerTurn) {
    auto mesh = std::make_shared<Engine::Mesh>();
    // A slice of 72 degrees at 96 segments a turn needs 19.2, rounded up to 20. At least 1 keeps
    // the divisions below from dividing by zero for an empty slice.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / 360.0f * segmentsPerTurn)));
    for (int side = 0; side < 2; ++side) {
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        for (int i = 0; i <= segments; ++i) {
            const float yaw = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
            for (float r : {inner, outer}) {
                mesh->positions.push_back(OnRing(yaw, r));
                mesh->normals.push_back({0, side == 0 ? 1.0f : -1.0f, 0});
                mesh->uvs.push_back({static_cast<float>(i) / static_cast<float>(segments), r == inner ? 0.0f : 1.0f});
            }
        }
        for (int i = 0; i < segments; ++i) {
            // Each step pushed an inner and then an outer vertex, so a and b are this step's pair
            // and c and d the next one's. The second side reverses the winding to match its
            // downward normals.
            const uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
            if (side == 0) mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
            else mesh->indices.insert(mesh->indices.end(), {a, d, b, a, c, d});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

float WrappedFrom(float yaw, float start) {
    float d = std::fmod(yaw - start, 360.0f);
    // The C++ remainder keeps the sign: yaw -170 from start 90 gives -260, which becomes 100.
    return d < 0 ? d + 360.0f : d;
}

}  // namespace

void RingChart::Visit(Engine::FieldVisitor& v) {
    v("InnerRadius", InnerRadius);
    v("OuterRadius", OuterRadius);
    v("StartAngle", StartAngle);
    v("ArcDegrees", ArcDegrees);
    v("SegmentsPerTurn", SegmentsPerTurn);
    v("SliceMaterial", SliceMaterial);
}

void RingChart::SetSlices(const std::vector<Slice>& newSlices) {
    slices = newSlices;
    for (const Engine::Ref<Engine::GameObject>& old : sliceObjects)
        if (Engine::GameObject* o = old.Get()) Engine::Destroy(o);
    sliceObjects.clear();
    float at = StartAngle;
    for (size_t i = 0; i < slices.size(); ++i) {
        const float to = at + slices[i].Fraction * ArcDegrees;
        Engine::GameObject* slice = gameObject().GetScene()->CreateGameObject("Slice" + std::to_string(i));
        // Keeping no world pose leaves the child at the dial's origin, so mesh vertices are in the
        // dial's local space.
        slice->SetParent(&gameObject(), false);
        slice->SetLayer(gameObject().Layer());
        auto* renderer = slice->AddComponent<Engine::MeshRenderer>();
        renderer->SetMesh(SectorMesh(at, to, InnerRadius, OuterRadius, SegmentsPerTurn));
        renderer->SharedMaterial = SliceMaterial;
        renderer->Tint = slices[i].Color;
        sliceObjects.emplace_back(slice);
        at = to;
    }
}

Engine::GameObject* RingChart::SliceObject(int index) const {
    if (index < 0 || index >= SliceCount()) return nullptr;
    return sliceObjects[static_cast<size_t>(index)].Get();
}

int RingChart::SliceAt(Engine::Vector3 local) const {
    const float r = std::sqrt(local.x * local.x + local.z * local.z);
    if (r < InnerRadius || r > OuterRadius) return -1;
    // Measured from the arc's start, so one running sum is enough. With slices of 72, 36 and 72
    // degrees, 100 falls in slice 1, and exactly 72 still belongs to slice 0.
    const float along = WrappedFrom(glm::degrees(std::atan2(local.x, local.z)), StartAngle);
    float end = 0;
    for (size_t i = 0; i < slices.size(); ++i) {
        end += slices[i].Fraction * ArcDegrees;
        if (along <= end) return static_cast<int>(i);
    }
    return -1;
}

int RingChart::SliceHitBy(Engine::Vector3 origin, Engine::Vector3 direction) const {
    const Engine::Matrix4 toLocal = transform().worldToLocalMatrix();
    const Engine::Vector3 o = Engine::Vector3(toLocal * Engine::Vector4(origin, 1));
    // The fourth component 0 keeps the dial's position out of the direction; the origin's 1
    // includes it.
    const Engine::Vector3 d = Engine::Vector3(toLocal * Engine::Vector4(direction, 0));
    if (std::abs(d.y) < 1e-6f) return -1;
    // Where the ray crosses the plane y = 0: from height 0.5 with d.y = -1, t is 0.5. A negative t
    // means the plane lies behind the origin.
    const float t = -o.y / d.y;
    if (t < 0) return -1;
    return SliceAt(o + d * t);
}

}  // namespace Classes::Impl::UI
