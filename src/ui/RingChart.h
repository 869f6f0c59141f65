#pragma once
// A flat ring dial split into coloured slices, lying in its object's local XZ plane: slice i
// covers its share of ArcDegrees from StartAngle on (angles measured as a yaw about the local up
// axis, 0 along +z). Each slice is a child object with its own mesh, so it can be outlined, and
// a ray can be asked which slice it hits.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class Material;
}  // namespace Engine

namespace Classes::Impl::UI {

class RingChart final : public Engine::Component {
    RAILSHOT_TYPE(RingChart, "Classes.Impl.UI.RingChart")

public:
    struct Slice {
        float Fraction = 0;
        Engine::Color Color = Engine::Color::White();
    };

    float InnerRadius = 0.6f;
    float OuterRadius = 1.0f;
    float StartAngle = 90;
    float ArcDegrees = 180;
    /// Mesh segments a full turn would have.
    int SegmentsPerTurn = 96;
    std::shared_ptr<Engine::Material> SliceMaterial;

    /// Replaces the slices (fractions of the arc, in order) and rebuilds their meshes.
    void SetSlices(const std::vector<Slice>& slices);
    int SliceCount() const { return static_cast<int>(slices.size()); }
    /// The object drawing slice `index`, or null.
    Engine::GameObject* SliceObject(int index) const;
    /// The slice the ray meets on the ring, or -1 when it passes beside the ring or runs along it.
    int SliceHitBy(Engine::Vector3 origin, Engine::Vector3 direction) const;

    void Visit(Engine::FieldVisitor& v) override;

private:
    /// The slice under a point of the local plane, or -1.
    int SliceAt(Engine::Vector3 local) const;

    std::vector<Slice> slices;
    std::vector<Engine::Ref<Engine::GameObject>> sliceObjects;
};

}  // namespace Classes::Impl::UI
