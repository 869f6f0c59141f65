#pragma once
// Replays a recorded run on the player character: from the first tap the run's clock advances
// on scaled time, the nearest recorded frame is picked, the character and its camera are
// steered there with smoothing, and the events that fall due are handed to the player. At the
// end of a run it may ask the run's question and switch to the run the answer leads to; at a
// branch it pauses and offers another run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/PerRuntime.h"
#include "engine/ServiceEvent.h"
#include "gameplay/PlayerController.h"

namespace Engine {
class CapsuleCollider;
class FeedbackPlayer;
class Finger;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Branch;
class RecordAsset;
struct RecordAnswer;
struct RecordQuestion;
class Enemy;
class PlayerPlaybackController;

/// The end-question and run-switch listeners of one runtime.
struct PlaybackQuestionListeners final : Engine::RuntimeService {
    explicit PlaybackQuestionListeners(Engine::Runtime&) {}
    Engine::Event<PlayerPlaybackController*, const RecordQuestion*> asked;
    Engine::Event<PlayerPlaybackController*, const RecordAsset*> switched;
};

class PlayerPlaybackController final : public PlayerController {
    RAILSHOT_TYPE(PlayerPlaybackController, "Classes.Impl.Gameplay.PlayerPlaybackController")

public:
    /// Scale the smoothing times of the placement.
    struct PlaybackSmoothMultipliers {
        float PositionSmoothMlp = 1;
        float RotationSmoothMlp = 1;
        float CameraRotationSmoothMlp = 1;
        float CameraDutchSmoothMlp = 1;
        float CameraOffsetSmoothMlp = 1;

        static const PlaybackSmoothMultipliers Default;
        void Visit(Engine::FieldVisitor& v);
    };

    /// Real seconds after the loading screen starts to hide before a tap may start the run.
    static constexpr float TapDelayAfterLoading = 0.2f;

    // Authored.
    std::shared_ptr<Gameplay::RecordAsset> RecordAsset;
    /// The run by resource path ("Runs/map01"), loaded when the character wakes and RecordAsset
    /// is not set. A run that cannot be loaded leaves the character at its placed pose.
    std::string RecordAssetPath;
    float PositionSmooth = 0.1f;
    float RotationSmooth = 0.1f;
    float CameraRotationSmooth = 0.1f;
    float CameraSlowMoRotationSmoothFactor = 5;
    float CameraDutchSmooth = 0.1f;
    float CameraDutchCorrection = 1;
    float CameraOffsetSmooth = 0.1f;
    Engine::Ref<Engine::CapsuleCollider> Trigger;
    /// Played for each recorded jump start and landing; may be absent.
    Engine::Ref<Engine::FeedbackPlayer> ImpulseStartFeedbacks;
    Engine::Ref<Engine::FeedbackPlayer> ImpulseEndFeedbacks;
    bool SlowMoAlignEnabled = false;
    float SlowMoAlignFactor = 0.5f;

    /// A run every character plays instead of its own (an author's take given on the command
    /// line); null plays each map's own run.
    static void SetRunOverride(std::shared_ptr<Gameplay::RecordAsset> run) { runOverride.Set(std::move(run)); }

    /// Raised when the end question is to be asked; the question screen answers through
    /// AnswerQuestion.
    static constexpr Engine::ServiceEvent<PlaybackQuestionListeners, &PlaybackQuestionListeners::asked> QuestionAsked{};
    /// Raised when an answer or a branch has switched the playback to another run.
    static constexpr Engine::ServiceEvent<PlaybackQuestionListeners, &PlaybackQuestionListeners::switched> RunSwitched{};

    PlayerControllerType Type() const override { return PlayerControllerType::Playback; }
    void ProcessFrame(RecordFrame& frame) override { GoToFrame(frame, true, true); }
    std::span<const RecordEvent> GetEvents() override;
    void OnMapLoaded(Maps::MapLoadMode loadMode) override;

    /// The frame for this engine frame, or null (before the first tap, without a run).
    const RecordFrame* NextFrame();
    /// Steers the character and camera toward `frame` (directly when `smooth` is false).
    void GoToFrame(const RecordFrame& frame, bool smooth, bool interpolate);
    /// The first Kick event not yet handed out, or null.
    const RecordEvent* GetNextKickEvent() const;

    bool IsPlaying() const { return isPlaying; }
    /// While paused the run's clock is held.
    bool IsPaused() const { return isPaused; }
    void PausePlaying() { isPaused = true; }
    void ResumePlaying() { isPaused = false; }
    float Time() const { return time; }
    const PlaybackSmoothMultipliers& CurrentSmoothMultipliers() const { return smoothMultipliers; }
    void SetSmoothMultipliers(const PlaybackSmoothMultipliers& sm) { smoothMultipliers = sm; }
    void ResetSmoothMultipliers() { smoothMultipliers = PlaybackSmoothMultipliers::Default; }
    const RecordEvent* PrevSlowMoEvent() const { return prevSlowMoEvent; }
    const std::vector<Engine::Ref<Enemy>>& CurrentSlowMoEnemies() const { return currentSlowMoEnemies; }
    /// The branch being offered, or null.
    Branch* ActiveBranch() const;

    /// Offers `branch` (when branches are supported): the run pauses, the weapon hides and the
    /// branch screen shows; the choice resumes this run or switches to the branch's run.
    void EnterBranch(Branch& branch);

    /// One clock step of `deltaTime` scaled seconds (the frame's update makes one), then the
    /// end question is considered.
    void AdvanceClock(float deltaTime);
    void StartPlaying();
    /// Plays `asset` from its first frame at once (an answer or a branch chose it).
    void SwitchToRun(std::shared_ptr<Gameplay::RecordAsset> asset);
    /// The answer chosen on the question screen.
    void AnswerQuestion(const RecordAnswer& answer);
    /// Whether a tap now would start the run (the first-tap rules).
    bool CanStartFromTap(const Engine::Finger& finger) const;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadRunFromPath();
    void GoToFirstFrameNow();
    void ConsiderEndQuestion();
    void OnFingerDown(const Engine::Finger& finger);
    void OnSlowMotionIn();
    void CompleteBranch(bool newRun);
    void ActivateTrigger();
    void PlayImpulseFeedbacks(std::span<const RecordEvent> events) const;
    Engine::Quaternion AlignToSlowMoEnemies(Engine::Quaternion target) const;
    float CameraSmoothTime() const;

    static inline constinit const Engine::PerRuntime<std::shared_ptr<Gameplay::RecordAsset>> runOverride{};
    bool isPlaying = false;
    bool isPaused = false;
    float time = 0;
    PlaybackSmoothMultipliers smoothMultipliers;
    int prevFrame = -1;  // index of the frame returned last
    size_t processedEvents = 0;
    bool isQuestionShown = false;
    const RecordEvent* prevSlowMoEvent = nullptr;  // inside RecordAsset
    std::vector<Engine::Ref<Enemy>> currentSlowMoEnemies;
    std::vector<Engine::Ref<Engine::GameObject>> questionObjects;
    Engine::Ref<Branch> activeBranch;
    Engine::Vector3 positionVelocity{0, 0, 0};
    Engine::Vector3 rotationVelocity{0, 0, 0};
    Engine::Vector3 cameraRotationVelocity{0, 0, 0};
    float dutchVelocity = 0;
    Engine::Vector3 cameraOffsetVelocity{0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay
