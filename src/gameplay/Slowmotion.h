#pragma once
// The slow-motion phases of a level: lowers the global time scale while a phase runs and
// restores it after, numbers the phases of a run and counts the kills a phase asks for.
// A phase whose target is reached during playback ends itself a little later (real time).
// A phase also fades the camera's colour grade in and out and starts with a light haptic pulse.
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"
#include "engine/render/PostProcess.h"

namespace Classes::Impl::Gameplay {

class Enemy;

class Slowmotion final : public Core::SingletonBehaviour<Slowmotion> {
    RAILSHOT_TYPE(Slowmotion, "Classes.Impl.Gameplay.Slowmotion")

public:
    float SlowMotionTimeScale = 0.4f;
    float SlowMotionExecutionTimeScale = 0.12f;
    Core::TweenData InTimeScale{0.25f, Engine::Ease::OutQuad};
    Core::TweenData OutTimeScale{0.35f, Engine::Ease::InQuad};
    /// Real seconds between the kill that reaches the target and the end of the phase.
    float AutoOutWaitTime = 1;
    Core::TweenData InLut{0.25f, Engine::Ease::OutQuad};
    Core::TweenData OutLut{0.35f, Engine::Ease::InQuad};
    /// Strength of the colour grade during a phase.
    float InLutAmount = 1;
    /// The pass whose grading strength the phases fade.
    Engine::Ref<Engine::PostProcess> PostFX;

    /// Starts a phase; `enemiesIds` are guids joined by ",". An ordinary phase during playback
    /// whose target is already met (always so for a target of 0 or less) ends at once.
    void In(int targetKills, const std::string& enemiesIds, bool isExecution);
    /// Ends the phase; `now` makes the change instant and also runs with no phase active.
    void Out(bool now);
    bool ShouldKillEnemyInSlowmo(const Enemy& enemy) const;
    void ResetSlowMoNumber() { slowMoNumber = 0; }

    bool IsInSlowmo() const { return isInSlowmo; }
    bool IsLeavingSlowMo() const { return isLeavingSlowMo; }
    bool IsInOrLeavingSlowMo() const { return isInSlowmo || isLeavingSlowMo; }
    bool IsExecution() const { return isExecution; }
    float SlowMotionCalculatedTimeScale() const {
        return isExecution ? SlowMotionExecutionTimeScale : SlowMotionTimeScale;
    }
    int SlowMoNumber() const { return slowMoNumber; }
    int TargetKills() const { return targetKills; }
    int CurrentKills() const { return currentKills; }
    const std::vector<std::string>& EnemiesIds() const { return enemiesIds; }
    float StartTimeScale() const { return startTimeScale; }
    /// Game-clock and real time at which the current or last phase began.
    float InTime() const { return inTime; }
    float InRealTime() const { return inRealTime; }
    bool IsAutoOutPending() const { return autoOutPending; }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void TweenTimeScale(float to, const Core::TweenData& tween, bool instant);
    /// Fades the grade (after TweenTimeScale, which ends the running tweens); not at all while
    /// the slow-motion grade is switched off for performance.
    void TweenGrading(float to, const Core::TweenData& tween, bool instant);
    void OnMapWillLoad();
    void OnMapWasLoaded();
    void OnEnemyKill(Enemy* enemy);
    bool Listed(const std::string& guid) const;
    void ScheduleAutoOut();

    bool isInSlowmo = false;
    bool isLeavingSlowMo = false;
    bool isExecution = false;
    int slowMoNumber = 0;
    int targetKills = 0;
    int currentKills = 0;
    std::vector<std::string> enemiesIds;
    float startTimeScale = 1;
    float inTime = 0;
    float inRealTime = 0;
    std::vector<std::string> nonSlowMoKilledEnemies;  // guids
    bool autoOutPending = false;
    int autoOutSlowMoNumber = 0;
};

}  // namespace Classes::Impl::Gameplay
