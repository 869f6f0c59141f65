#pragma once
// A volume of the map that reacts when the player's trigger volume enters it: it starts or
// reveals enemies, or offers the branch on its own object. It fires once per map set-up. Its
// visualisation (the first mesh renderer below it) shows only while the author records.
#include <string>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/ui/Button.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Enemy;

class PlayerTrigger final : public Maps::MapObject {
    RAILSHOT_TYPE(PlayerTrigger, "Classes.Impl.Gameplay.PlayerTrigger")

public:
    /// PlayerSpecialState and PlayerJump act on the recording character only; until the
    /// recording controller has special states and impulses they just fire.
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
    /// Methods called (Component::InvokeMethod on the target's components) on entry and exit.
    std::vector<Engine::ButtonCall> OnPlayerEnter;
    std::vector<Engine::ButtonCall> OnPlayerExit;
    bool DestroyOnEnter = false;

    /// Fired since the map was set up.
    bool IsInvoked() const { return isInvoked; }
    bool IsPlayerInside() const { return isPlayerEnter; }
    /// The visualisation shows while the player records.
    static bool RendererShouldBeVisible();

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
    void ToggleCollider();
    void InvokeCalls(const std::vector<Engine::ButtonCall>& calls, const char* list);

    bool isInvoked = false;
    bool isPlayerEnter = false;
    Engine::Ref<Engine::MeshRenderer> triggerRenderer;
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::PlayerTrigger::PlayerTriggerType, "InvokeEnemyAction", "PlayerSpecialState",
                    "PlayerJump", "MakeEnemyVisible", "ShowBranch");
