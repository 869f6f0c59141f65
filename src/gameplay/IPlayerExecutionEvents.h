#pragma once
// The cues of an execution animation; hit numbers tie a cue to the enemy's markers of the
// same number.
namespace Classes::Impl::Gameplay {

class IPlayerExecutionEvents {
public:
    virtual void OnExecutionSlowMoIn(int hitNumber) = 0;
    virtual void OnExecutionHit(int hitNumber) = 0;
    virtual void OnExecutionPossibleFail(int hitNumber) = 0;
    virtual void OnExecutionEnemyDie() = 0;
    virtual void OnExecutionFinished() = 0;

protected:
    ~IPlayerExecutionEvents() = default;
};

}  // namespace Classes::Impl::Gameplay
