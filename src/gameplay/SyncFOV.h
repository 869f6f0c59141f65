#pragma once
// Makes the camera on its object follow another camera's field of view and clip planes (the
// camera that draws the weapon follows the main one).
#include "engine/Component.h"

namespace Engine {
class Camera;
}

namespace Classes::Impl::Gameplay {

class SyncFOV final : public Engine::Component {
    RAILSHOT_TYPE(SyncFOV, "Classes.Impl.Gameplay.SyncFOV")

public:
    Engine::Ref<Engine::Camera> Target;

    void Visit(Engine::FieldVisitor& v) override;
    void LateUpdate() override;
};

}  // namespace Classes::Impl::Gameplay
