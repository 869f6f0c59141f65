#pragma once
// A loose prop the run (or another usable) flings: its body turns dynamic and takes one push
// along the anchor's forward axis at the anchor.
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Usable.h"

namespace Engine {
class Transform;
}

namespace Classes::Impl::Gameplay {

class PhysicalizeUsable final : public Usable {
    RAILSHOT_TYPE(PhysicalizeUsable, "Classes.Impl.Gameplay.PhysicalizeUsable")

public:
    Engine::Ref<Engine::Transform> ForceAnchor;
    float Force = 10;
    Engine::ForceMode ForceMode = Engine::ForceMode::Impulse;

    void Use(Engine::GameObject* user) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Visit(Engine::FieldVisitor& v) override;
};

}  // namespace Classes::Impl::Gameplay
