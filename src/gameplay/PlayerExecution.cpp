/*
 * Runs one execution from start to end. Start holds the playback and removes the weapon, the first
 * blink covers the swap to the full-body copy, and the copy's animation cues then arrive through
 * the player as slow-motion, hit, fail, enemy-death and finish calls. The executing flag gates the
 * steps that wait for a blink or a timer, so a failed blow cancels whatever is still pending. The
 * two hit numbers carry the outcome of a blow from its slow-motion cue to its fail check.
 */
#include "gameplay/PlayerExecution.h"

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyExecutionMarker.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerExecutionController.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Slowmotion.h"
#include "services/Robo.h"
#include "ui/UIBlinker.h"

namespace Classes::Impl::Gameplay {
namespace {
// The clip slot of the character's controller that SpawnCharacter fills with the execution's own
// player animation.
constexpr const char* PlayerClipSlot = "Execution2_PlayerA";
constexpr const char* ExecutionState = "Execution";

/// Runs `covered` once the blink has covered the screen (at once without a blinker).
void BlinkThen(const UI::UIBlinker::BlinkInfo& blink, std::function<void()> covered) {
    if (!UI::UIBlinker::IsExist()) {
        covered();
        return;
    }
    UI::UIBlinker::Instance()->StartBlink(blink, std::move(covered), nullptr, false);
}

bool IsRecording(const Player& player) { return player.ControllerType == PlayerControllerType::Realtime; }
}  // namespace

Enemy* PlayerExecution::CurrentEnemy() const { return enemy.Get(); }

ExecutionEntry* PlayerExecution::CurrentEntry() const { return entry.Get(); }

// Does nothing while recording or without a playback controller, since there is then no played run
// to hold.
void PlayerExecution::SetRunPaused(Player& player, bool paused) {
    PlayerPlaybackController* playback = player.PlaybackController();
    if (!playback || IsRecording(player)) return;
    if (paused) playback->PausePlaying();
    else playback->ResumePlaying();
}

void PlayerExecution::Start(Player& player, Enemy& target, std::shared_ptr<ExecutionData> executionData,
                            ExecutionEntry* executionEntry) {
    SetRunPaused(player, true);
    executing = true;
    enemy = &target;
    data = std::move(executionData);
    entry = executionEntry;
    // -1 is below every hit number from 0 up, so even a first blow numbered 0 fails unless its
    // success is reported.
    prevHitNumber = prevSuccessHitNumber = -1;
    player.DestroyWeapon();
    // The blink may call back after the player is gone. This object lives inside the player, so
    // the callback must find the player through the reference before it reads executing.
    Engine::Ref<Player> self(&player);
    BlinkThen(player.ExecutionInBlink, [this, self] {
        if (Player* p = self.Get(); p && executing) EnterScene(*p);
    });
}

void PlayerExecution::EnterScene(Player& player) {
    if (auto* kick = player.gameObject().GetComponentInChildren<PlayerKick>(true))
        if (Engine::GameObject* leg = kick->Leg.Get()) leg->SetActive(false);
    SpawnCharacter(player);
    // The enemy starts in the same covered step as the copy, so the two begin together and the cut
    // stays hidden.
    if (Enemy* e = enemy.Get()) e->StartExecution();
}

void PlayerExecution::SpawnCharacter(Player& player) {
    Enemy* e = enemy.Get();
    const Engine::Prefab* prefab = player.ExecutionCharacterTemplate.get();
    if (!e || !data || !prefab || !prefab->Root()) {
        Engine::Log::Error("Player: no execution character to play the execution with");
        return;
    }
    // The copy stands StartDistance along the enemy's forward and looks back at it: an enemy at
    // (0, 0, 0) facing (0, 0, 1) with a distance of 2 puts the copy at (0, 0, 2), facing (0, 0,
    // -1).
    const Engine::Vector3 at = e->transform().position() + e->transform().forward() * data->StartDistance;
    const Engine::Vector3 toEnemy = e->transform().position() - at;
    // At a distance of about zero there is no direction to look along, so the copy keeps the
    // identity rotation.
    const Engine::Quaternion facing = Engine::Vec::Magnitude(toEnemy) < 0.00001f
                                          ? Engine::QuatIdentity()
                                          : Engine::Rotation::LookRotation(toEnemy);
    Engine::GameObject* copy = Engine::Instantiate(*prefab->Root(), player.transform().parent());
    copy->transform().SetPositionAndRotation(at, facing);
    if (auto* animator = copy->GetComponent<Engine::Animator>()) {
        // A fresh override controller wraps the existing one, so the clip is swapped for this copy
        // alone.
        auto swapped = std::make_shared<Engine::AnimatorOverrideController>(animator->Controller);
        Engine::AnimationClipOverride clip;
        clip.Slot = PlayerClipSlot;
        clip.ClipAsset = data->PlayerAnimation;
        swapped->Overrides.push_back(std::move(clip));
        animator->SetController(swapped);
    }
    // Without this component the animation's cues would not reach the player and the execution
    // would never advance. It is added before the copy is activated and its state is played.
    if (!copy->GetComponent<PlayerExecutionController>()) copy->AddComponent<PlayerExecutionController>();
    copy->SetActive(true);
    if (auto* animator = copy->GetComponent<Engine::Animator>()) {
        animator->Speed = data->Speed;
        animator->Play(ExecutionState, 0, 0);
    }
    character = copy;
}

void PlayerExecution::HideCharacter() {
    if (Engine::GameObject* c = character.Get()) c->SetActive(false);
}

void PlayerExecution::OnSlowMoIn(Player& player, int hitNumber) {
    prevHitNumber = hitNumber;
    if (Slowmotion::IsExist()) Slowmotion::Instance()->In(-1, {}, true);
    // A player who cannot fail a blow (the driver, the recorder, a player who cannot die, as when
    // door motions are baked) lands it by itself.
    if (!SDK::Robo::IsEnabled() && !IsRecording(player) && player.CanDeath) return;
    Engine::Ref<Player> self(&player);
    // The delay runs in real time, so the slow motion just started does not stretch it. When it
    // ends, the blow counts only if the player still exists and is still executing.
    Core::GameScheduler::Schedule(
        AutoSuccessDelay,
        [self, hitNumber] {
            if (Player* p = self.Get(); p && p->IsExecuting()) p->OnExecutionHitSuccess(hitNumber);
        },
        true);
}

void PlayerExecution::OnHit(int hitNumber) {
    Enemy* e = enemy.Get();
    if (!e) return;
    prevHitNumber = hitNumber;
    if (EnemyExecutionMarker* fx = EnemyExecutionMarker::GetFXMarkerForHitNumber(*e, hitNumber, data.get()))
        fx->PlayFX();
}

// The deadline of a blow. With blow 1 landed, the check for 1 passes (1 >= 1), while the check for
// an untapped 2 does not (1 < 2) and kills the player.
void PlayerExecution::OnPossibleFail(Player& player, int hitNumber) {
    if (!executing || prevSuccessHitNumber >= hitNumber) return;
    HideCharacter();
    // Cleared before the death, so a finish blink already under way finds the execution over and
    // neither resumes the run nor gives a weapon.
    executing = false;
    player.Die(enemy.Get());
}

void PlayerExecution::OnEnemyDie() {
    if (Enemy* e = enemy.Get()) e->DieFromExecution();
}

void PlayerExecution::OnFinished(Player& player) {
    if (!executing) return;
    Engine::Ref<Player> self(&player);
    BlinkThen(player.ExecutionOutBlink, [this, self] {
        Player* p = self.Get();
        // Checked again because a blow may fail between the finish cue and the moment the screen
        // is covered.
        if (!p || !executing) return;
        HideCharacter();
        SetRunPaused(*p, false);
        // Start destroyed the held weapon, so the stored type is built anew, and only for entries
        // that ask for it.
        if (const ExecutionEntry* e = entry.Get(); e && e->ShowWeaponOnFinish)
            p->SetWeapon(Player::StoredWeaponType(), true);
        executing = false;
    });
}

void PlayerExecution::OnHitSuccess(int hitNumber) {
    Engine::Log::Info("OnExecutionHitSuccess {}", hitNumber);
    // This number is what OnPossibleFail compares against, so it must be set before that cue of
    // the same blow arrives.
    prevSuccessHitNumber = hitNumber;
    if (Slowmotion::IsExist()) Slowmotion::Instance()->Out(false);
}

}  // namespace Classes::Impl::Gameplay
