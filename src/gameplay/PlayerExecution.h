#pragma once
// The player's side of an execution: the run holds still, the screen blinks, a full-body copy
// of the player plays the execution against the waiting enemy, each blow slows time until it is
// tapped (or kills the player when it is not), and the run goes on after a blink back. The
// player owns one; the authored parts (character template, blinks) are the player's.
#include <memory>

#include "engine/Object.h"

namespace Engine {
class GameObject;
}

namespace Classes::Impl::Gameplay {

class Enemy;
class ExecutionData;
class ExecutionEntry;
class Player;

class PlayerExecution {
public:
    /// Real seconds after which a blow succeeds by itself for the test-lab driver and the recorder.
    static constexpr float AutoSuccessDelay = 0.2f;

    void Start(Player& player, Enemy& enemy, std::shared_ptr<ExecutionData> data, ExecutionEntry* entry);
    void OnSlowMoIn(Player& player, int hitNumber);
    void OnHit(int hitNumber);
    void OnPossibleFail(Player& player, int hitNumber);
    void OnEnemyDie();
    void OnFinished(Player& player);
    void OnHitSuccess(int hitNumber);

    bool IsExecuting() const { return executing; }
    Enemy* CurrentEnemy() const;
    const std::shared_ptr<ExecutionData>& CurrentData() const { return data; }
    ExecutionEntry* CurrentEntry() const;
    Engine::GameObject* CurrentCharacter() const { return character.Get(); }
    int PrevHitNumber() const { return prevHitNumber; }
    int PrevSuccessHitNumber() const { return prevSuccessHitNumber; }

private:
    void EnterScene(Player& player);
    void SpawnCharacter(Player& player);
    void HideCharacter();
    static void SetRunPaused(Player& player, bool paused);

    bool executing = false;
    Engine::Ref<Enemy> enemy;
    std::shared_ptr<ExecutionData> data;
    Engine::Ref<ExecutionEntry> entry;
    Engine::Ref<Engine::GameObject> character;
    int prevHitNumber = -1;
    int prevSuccessHitNumber = -1;
};

}  // namespace Classes::Impl::Gameplay
