#pragma once
// A pane of glass the player walks through: it shatters from the eye along the view and its
// colliders are switched off until the next map.
#include "engine/Object.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Collider;
class FeedbackPlayer;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Glass final : public Maps::MapObject {
    RAILSHOT_TYPE(Glass, "Classes.Impl.Gameplay.Glass")

public:
    Engine::Ref<Engine::FeedbackPlayer> Feedbacks;

    bool IsBroken() const { return isBroken; }

    void Visit(Engine::FieldVisitor& v) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void SetCollidersEnabled(bool enabled);
    void Break();

    bool isBroken = false;
};

}  // namespace Classes::Impl::Gameplay
