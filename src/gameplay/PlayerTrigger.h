#pragma once
// A volume of the map that reacts when the player's trigger volume enters it: it starts or
// reveals enemies, or offers the branch on its own object. It fires once per map set-up. Its
// visualisation (the first mesh renderer below it) shows only while the author records.
#include <optional>
#include <string>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/ui/Button.h"
#include "gameplay/RealtimeMoveState.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Enemy;
class PlayerRealtimeController;

class PlayerTrigger final : public Maps::MapObject {
    RAILSHOT_TYPE(PlayerTrigger, "Classes.Impl.Gameplay.PlayerTrigger")

public:
    /// PlayerSpecialState and PlayerJump act on the recording character only.
    enum class PlayerTriggerType {
        InvokeEnemyAction = 0,
        PlayerSpecialState = 1,
        PlayerJump = 2,
        MakeEnemyVisible = 3,
        ShowBranch = 4,
    };

    // Authored.
    PlayerTriggerType TriggerType = PlayerTriggerType::PlayerSpecialState;
    /// The volume starts disabled and EnableKey (a key name) toggles it.
    bool EnableOnKey = false;
    std::string EnableKey;
    std::vector<Engine::Ref<Enemy>> Enemies;
    /// The special state to enter; with Custom, the trigger's own StateData.
    SpecialStateType StateType = SpecialStateType::Slide;
    RealtimeMoveState StateData;
    /// Forward and upward strength of a jump pad's impulse.
    float JumpImpulse = 0;
    float JumpImpulseUp = 0;
    /// Methods called (Component::InvokeMethod on the target's components) on entry and exit.
    std::vector<Engine::ButtonCall> OnPlayerEnter;
    std::vector<Engine::ButtonCall> OnPlayerExit;
    bool DestroyOnEnter = false;

    /// Fired since the map was set up.
    bool IsInvoked() const { return isInvoked; }
    bool IsPlayerInside() const { return isPlayerEnter; }
    /// The visualisation shows while the player records.
    static bool RendererShouldBeVisible();
    /// Real seconds after entering a special state during which leaving the volume is ignored.
    static constexpr float SpecialStateExitGuard = 0.4f;
    /// Authoring: StateData becomes a copy of the recording controller's first state of
    /// StateType, and the trigger enters it as a custom state.
    void CustomizeSpecialState();

    void Setup(Maps::MapLoadMode loadMode) override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Visit(Engine::FieldVisitor& v) override;

    /// Whether `c` is the player's trigger volume.
    static bool IsPlayerVolume(const Engine::Collider& c);

private:
    void Enter();
    void Exit();
    void OfferBranch();
    /// The recording controller while the player is driven live, else null.
    static PlayerRealtimeController* Recorder();
    void EnterSpecialState();
    void Jump();
    void ToggleCollider();
    void InvokeCalls(const std::vector<Engine::ButtonCall>& calls, const char* list);

    bool isInvoked = false;
    bool isPlayerEnter = false;
    /// Real time of the last special-state entry; none before the first.
    std::optional<float> playerSpecialStateEnterTime;
    Engine::Ref<Engine::MeshRenderer> triggerRenderer;
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::PlayerTrigger::PlayerTriggerType, "InvokeEnemyAction", "PlayerSpecialState",
                    "PlayerJump", "MakeEnemyVisible", "ShowBranch");
