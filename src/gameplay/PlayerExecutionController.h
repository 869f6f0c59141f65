#pragma once
// On the execution character: hears the cues of its animation and hands them to the player,
// and turns the character's camera toward the executed enemy's bone.
#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/IPlayerExecutionEvents.h"

namespace Engine {
class VirtualCamera;
}

namespace Classes::Impl::Gameplay {

class PlayerExecutionController final : public Engine::Component, public IPlayerExecutionEvents {
    RAILSHOT_TYPE(PlayerExecutionController, "Classes.Impl.Gameplay.PlayerExecutionController")

public:
    void OnExecutionSlowMoIn(int hitNumber) override;
    void OnExecutionHit(int hitNumber) override;
    void OnExecutionPossibleFail(int hitNumber) override;
    void OnExecutionEnemyDie() override;
    void OnExecutionFinished() override;

    bool InvokeMethod(std::string_view method) override;
    void LateUpdate() override;

private:
    int EventInt() const;

    Engine::Ref<Engine::VirtualCamera> camera;
    bool cameraSearched = false;
};

}  // namespace Classes::Impl::Gameplay
