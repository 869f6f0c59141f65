/*
 * Turns the player's trigger volume touching this map object into one effect chosen by
 * TriggerType, followed by authored method calls. The collider callbacks let through only the
 * playback controller's trigger collider, then Enter runs the effect and marks the trigger as
 * fired, while Exit undoes a special state where there is one. Setup must run before a fired
 * trigger can react again. Which effects take hold depends on who drives the player: special
 * states and jumps need the realtime controller, branches need playback.
 */
#include "gameplay/PlayerTrigger.h"

#include "engine/Clock.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Branch.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/PlayerRealtimeController.h"

namespace Classes::Impl::Gameplay {

namespace {

Player* ExistingPlayer() { return Player::IsExist() ? Player::Instance() : nullptr; }

// False when there is no player, so a caller that got true may use ExistingPlayer() without a null
// check.
bool IsPlayerControlledBy(PlayerControllerType type) {
    Player* p = ExistingPlayer();
    return p && p->ControllerType == type;
}

}  // namespace

// Covers the authored fields only; the fired and inside flags, the entry time and the renderer are
// runtime state.
void PlayerTrigger::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("TriggerType", TriggerType);
    v("EnableOnKey", EnableOnKey);
    v("EnableKey", EnableKey);
    v("Enemies", Enemies);
    v("StateType", StateType);
    v("StateData", StateData);
    v("JumpImpulse", JumpImpulse);
    v("JumpImpulseUp", JumpImpulseUp);
    v("OnPlayerEnter", OnPlayerEnter);
    v("OnPlayerExit", OnPlayerExit);
    v("DestroyOnEnter", DestroyOnEnter);
}

bool PlayerTrigger::RendererShouldBeVisible() { return IsPlayerControlledBy(PlayerControllerType::Realtime); }

void PlayerTrigger::Setup(Maps::MapLoadMode) {
    triggerRenderer = gameObject().GetComponentInChildren<Engine::MeshRenderer>(true);
    isInvoked = false;
    if (EnableOnKey)
        if (Engine::Collider* c = gameObject().GetComponent<Engine::Collider>()) c->SetEnabled(false);
}

void PlayerTrigger::Update() {
    if (EnableOnKey && !EnableKey.empty() && Engine::Runtime::Current().GetInput().GetKeyDown(EnableKey))
        ToggleCollider();
    // Set again every frame, so the visualisation follows a change of controller.
    if (Engine::MeshRenderer* r = triggerRenderer.Get()) r->SetEnabled(RendererShouldBeVisible());
}

// Switching the collider back on does not re-arm a trigger that has fired; only Setup clears
// isInvoked.
void PlayerTrigger::ToggleCollider() {
    Engine::Collider* c = gameObject().GetComponent<Engine::Collider>();
    if (!c) return;
    c->SetEnabled(!c->IsEnabled());
    // Removing the collider may already have reported the exit.
    if (!c->IsEnabled() && isPlayerEnter) Exit();
}

// Compares by identity with the playback controller's collider, even while the player is driven
// live.
bool PlayerTrigger::IsPlayerVolume(const Engine::Collider& c) {
    Player* p = ExistingPlayer();
    PlayerPlaybackController* playback = p ? p->PlaybackController() : nullptr;
    return playback && playback->Trigger.Get() == &c;
}

void PlayerTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Exits are not tested against isInvoked, because the flag is already set when the player
    // first leaves.
    if (isInvoked || !IsPlayerVolume(other)) return;
    if (other.gameObject().Layer() != Engine::PhysicsLayers::FromName(Player::LayerName)) return;
    Enter();
}

void PlayerTrigger::OnTriggerExit(Engine::Collider& other) {
    if (IsPlayerVolume(other)) Exit();
}

void PlayerTrigger::Enter() {
    isPlayerEnter = true;
    switch (TriggerType) {
        case PlayerTriggerType::InvokeEnemyAction:
            for (auto& ref : Enemies)
                if (Enemy* e = ref.Get()) e->StartAction();
            break;
        case PlayerTriggerType::MakeEnemyVisible:
            for (auto& ref : Enemies)
                if (Enemy* e = ref.Get()) e->SetVisible();
            break;
        case PlayerTriggerType::ShowBranch:
            OfferBranch();
            break;
        case PlayerTriggerType::PlayerSpecialState:
            EnterSpecialState();
            break;
        case PlayerTriggerType::PlayerJump:
            Jump();
            break;
    }
    // The authored calls may destroy this trigger, so the reference is checked before any member
    // is touched again.
    Engine::Ref<PlayerTrigger> self(this);
    InvokeCalls(OnPlayerEnter, "OnPlayerEnter");
    if (!self) return;
    isInvoked = true;
    if (DestroyOnEnter) Engine::Destroy(&gameObject());
}

// Outside playback nothing is offered, yet Enter still marks the trigger as fired.
void PlayerTrigger::OfferBranch() {
    if (!IsPlayerControlledBy(PlayerControllerType::Playback)) return;
    Branch* branch = gameObject().GetComponent<Branch>();
    PlayerPlaybackController* playback = ExistingPlayer()->PlaybackController();
    if (branch && playback) playback->EnterBranch(*branch);
}

PlayerRealtimeController* PlayerTrigger::Recorder() {
    if (!IsPlayerControlledBy(PlayerControllerType::Realtime)) return nullptr;
    return ExistingPlayer()->RealtimeController();
}

void PlayerTrigger::EnterSpecialState() {
    PlayerRealtimeController* recorder = Recorder();
    if (!recorder) return;
    // Stamped only when a recorder is there to enter the state. With entry at 12.0 s, an exit at
    // 12.3 s is ignored and one at 12.5 s ends the state.
    playerSpecialStateEnterTime = Engine::Time::realtimeSinceStartup();
    if (StateType == SpecialStateType::Custom)
        recorder->OnSpecialStateTriggerEnter(StateData);
    else
        recorder->OnSpecialStateTriggerEnter(StateType);
}

void PlayerTrigger::Jump() {
    PlayerRealtimeController* recorder = Recorder();
    // The camera is also null without a recorder, so one check covers both.
    Engine::VirtualCamera* camera = recorder ? ExistingPlayer()->VirtualCamera.Get() : nullptr;
    if (!camera) return;
    Engine::Vector3 impulse = camera->transform().forward() * JumpImpulse;
    // Replaces the vertical part instead of adding to it. With forward (0, -0.6, 0.8), JumpImpulse
    // 10 and JumpImpulseUp 5, the scaled (0, -6, 8) becomes (0, 5, 8), so looking down weakens the
    // horizontal push.
    impulse.y = JumpImpulseUp;
    recorder->AddMotorImpulse(impulse, true);
}

void PlayerTrigger::Exit() {
    isPlayerEnter = false;
    // A volume left right after entering a special state neither ends it nor calls the exit.
    if (playerSpecialStateEnterTime &&
        Engine::Time::realtimeSinceStartup() - *playerSpecialStateEnterTime < SpecialStateExitGuard)
        return;
    // The recorder is looked up again here: if playback has taken over since the entry, no state
    // is ended, but the exit calls still run.
    if (TriggerType == PlayerTriggerType::PlayerSpecialState)
        if (PlayerRealtimeController* recorder = Recorder()) recorder->OnSpecialStateTriggerExit();
    InvokeCalls(OnPlayerExit, "OnPlayerExit");
}

void PlayerTrigger::CustomizeSpecialState() {
    const PlayerRealtimeController* recorder = Engine::FindObjectOfType<PlayerRealtimeController>(true);
    if (recorder)
        for (const RealtimeMoveState& state : recorder->SpecialStates)
            if (state.Type == StateType) {
                StateData = state;
                break;
            }
    // StateType may change only after the search above, which compares against it. Without a match
    // StateData stays as it was and the trigger still becomes custom.
    TriggerType = PlayerTriggerType::PlayerSpecialState;
    StateType = SpecialStateType::Custom;
}

void PlayerTrigger::InvokeCalls(const std::vector<Engine::ButtonCall>& calls, const char* list) {
    Engine::ButtonCall::InvokeAll(calls, fmt::format("PlayerTrigger '{}'", gameObject().Name()), list);
}

}  // namespace Classes::Impl::Gameplay
