#pragma once
// A staged set piece: a small pot swaps for a big one, the big pot turns to the player, then it
// flies into the view, the screen goes black and the finishing usable is used. Later uses only
// count.
#include "core/TweenData.h"
#include "engine/Object.h"
#include "gameplay/Usable.h"

namespace Classes::Impl::Gameplay {

class DecorPot final : public Usable {
    RAILSHOT_TYPE(DecorPot, "Classes.Impl.Gameplay.DecorPot")

public:
    static constexpr float TurnTime = 0.5f;

    Engine::Ref<Engine::GameObject> SmallPot;
    Engine::Ref<Engine::GameObject> BigPot;
    Core::TweenData BigPotMovement{0.6f, Engine::Ease::InQuad};
    Engine::Ref<Engine::GameObject> BlackUI;
    Engine::Ref<Usable> FinishUsable;

    int UseNumber() const { return useNumber; }

    void Use(Engine::GameObject* user) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void Update() override;
    void OnDestroy() override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void Grow();
    void TurnToPlayer();
    void FlyAtPlayer(Engine::GameObject* user);
    void Arrived(Engine::GameObject* user);
    /// The pot's rotation facing the player's camera horizontally; false without a camera.
    bool FacingCamera(Engine::Quaternion& rotation) const;

    int useNumber = 0;
};

}  // namespace Classes::Impl::Gameplay
