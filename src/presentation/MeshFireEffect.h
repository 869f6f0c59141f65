#pragma once
// Flames wrapped around a mesh: the effect's particle systems emit from the current vertex
// positions of the mesh it is fitted onto (a skinned mesh follows its pose, a plain mesh its
// object), so a burning body or glove is covered wherever it moves. The template is authored
// like any effect; it is fitted in code right after it is made.
#include "engine/Component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Presentation {

class MeshFireEffect final : public Engine::Component {
    RAILSHOT_TYPE(MeshFireEffect, "Classes.Impl.Presentation.MeshFireEffect")

public:
    /// Fits the effect onto the skinned mesh on `target`, else onto its plain mesh; false (and
    /// nothing fitted) when `target` carries neither.
    bool Fit(Engine::GameObject& target);
    /// The object the effect is fitted onto, or null.
    Engine::GameObject* Target() const { return target.Get(); }

    /// A copy of `templateRoot` under `parent` (keeping the template's local pose), on the
    /// target's layer, fitted onto `target`. Null, with nothing made, when the template has no
    /// MeshFireEffect or the target no mesh.
    static MeshFireEffect* Spawn(const Engine::GameObject& templateRoot, Engine::GameObject& target,
                                 Engine::Transform& parent);

private:
    Engine::Ref<Engine::GameObject> target;
};

}  // namespace Classes::Impl::Presentation
