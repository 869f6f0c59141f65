#pragma once
// A part of the hands that catches fire during a headshot streak: the object with the mesh,
// the mesh-fire effect made for it, and the effect fitted now (if any).
#include "engine/FieldVisitor.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
}

namespace Classes::Impl::Gameplay {

struct WeaponBurnableDetail {
    Engine::Ref<Engine::GameObject> Target;
    Engine::Ref<Engine::GameObject> Template;
    /// Run-time: the effect fitted onto Target, or empty.
    Engine::Ref<Engine::GameObject> Instance;

    void Visit(Engine::FieldVisitor& v) {
        v("Target", Target);
        v("Template", Template);
    }
};

}  // namespace Classes::Impl::Gameplay
