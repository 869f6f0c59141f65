#pragma once
// Drives the player from live keyboard and mouse input and records what happens: every
// rendered frame the character's pose and camera, and every action (slow motion, kicks, weapon
// triggers and pickups, uses, impulses) as a timed event. The lists become a run when the
// authoring tool saves the take. Special states entered through map triggers change speed,
// gravity, camera offset, roll, bobbing and noise on the way.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gameplay/CameraBobberParams.h"
#include "gameplay/CameraNoiseParams.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RealtimeMoveState.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Branch;
class RecordAsset;
class Usable;

class PlayerRealtimeController final : public PlayerController {
    RAILSHOT_TYPE(PlayerRealtimeController, "Classes.Impl.Gameplay.PlayerRealtimeController")

public:
    enum class PlayerMovementState { Standing = 0, Walking = 1, Running = 2, Falling = 3 };
    using SpecialStateType = Gameplay::SpecialStateType;
    using SpecialState = RealtimeMoveState;

    /// The live input of this frame (desktop keys, mouse buttons and axes).
    struct Inputs {
        static float Horizontal();
        static float Vertical();
        static float MouseX();
        static float MouseY();
        static bool RunPressed() { return false; }
        static bool SlowMoPressed();
        static bool JumpPressed();
        static bool KickPressed();
        static bool ResetLevelPressed();
        static bool StopRecordingPressed();
        static bool WeaponInspectPressed();
        static bool WeaponHidePressed();
        /// Q: counts as the first input without moving.
        static bool StartPressed();
    };

    static constexpr const char* SlowMoKey = "Left Shift";
    static constexpr const char* JumpKey = "C";
    static constexpr const char* JumpMouseKey = "Mouse2";
    static constexpr const char* KickKey = "Space";
    static constexpr const char* ResetLevelKey = "R";
    static constexpr const char* StopRecordingKey = "F4";
    static constexpr const char* InspectKey = "I";
    static constexpr const char* HideKey = "H";
    static constexpr const char* StartKey = "Q";
    /// Seconds the motor is kept off the ground by a jump or an impulse.
    static constexpr float UngroundTime = 0.1f;
    /// Vectors shorter than this do not give a direction.
    static constexpr float MinDirectionLength = 0.00001f;

    // Authored.
    float MouseSensitivity = 100;
    float WalkSpeed = 240;
    float RunSpeed = 360;
    float JumpSpeed = 10;
    CameraBobberParams StandBobbing;
    CameraBobberParams WalkBobbing;
    CameraBobberParams RunBobbing;
    CameraNoiseParams DefaultNoise;
    float Drag = 0.1f;
    Engine::Vector3 GravityMlp{0, 3, 0};
    float MaxDutch = 3;
    float DutchSmooth = 0.2f;
    int RecorderVersion = 1;
    std::vector<SpecialState> SpecialStates;
    bool RecordOnStart = true;
    bool MaximizeGameScreen = true;
    float RecordingTimeScale = 1;
    bool LimitFramerate = false;
    int MaxFramerate = 60;
    std::shared_ptr<RecordAsset> ParentAsset;
    std::string RecordingAnswerText;
    Engine::Ref<Branch> RecordingBranch;
    bool ShowRecUI = true;
    Engine::Ref<Engine::GameObject> RecUIRoot;
    Engine::Ref<Engine::Text> RecUILabel;
    Engine::Ref<Engine::Text> RecUIStats;
    Engine::Ref<Engine::Text> RecUIEvents;

    PlayerControllerType Type() const override { return PlayerControllerType::Realtime; }

    PlayerMovementState MovementState() const { return movementState; }
    bool IsInitialInputReceived() const { return initialInputReceived; }
    bool IsRecording() const { return isRecording; }
    bool IsRecordingAnswer() const { return ParentAsset != nullptr; }
    const std::vector<RecordFrame>& RecordingFrames() const { return recordingFrames; }
    const std::vector<RecordEvent>& RecordingEvents() const { return recordingEvents; }
    float RecordingTime() const { return recordingTime; }
    int RecordingTake() const { return recordingTake; }
    void SetRecordingTake(int take) { recordingTake = take; }
    const SpecialState* CurrentSpecialState() const { return currentState ? &*currentState : nullptr; }
    float SpecialSpeedMlp() const { return specialSpeedMlp; }

    void StartRecording();
    /// Ends the recording; the lists stay until the next start.
    void StopRecording(bool save);
    void PauseRecording() { isRecording = false; }
    void ResumeRecording() { isRecording = true; }

    void OnSpecialStateTriggerEnter(const SpecialState& state);
    /// Enters the first of SpecialStates of that type; a warning when there is none.
    void OnSpecialStateTriggerEnter(SpecialStateType type);
    void OnSpecialStateTriggerExit();
    /// Queues an impulse for the next motor step, leaving the special state when asked.
    void AddMotorImpulse(Engine::Vector3 impulse, bool forceExitSpecialState);
    /// A usable key binding of the map: pushes a use of `usable`.
    void OnUsableKeyPressed(const Usable* usable);

    void UpdateRotation(Engine::Quaternion& rotation, float deltaTime, RecordFrame* frame) override;
    void UpdateVelocity(Engine::Vector3& velocity, float deltaTime, RecordFrame* frame) override;
    void ProcessFrame(RecordFrame& frame) override;
    std::span<const RecordEvent> GetEvents() override;
    void SetupController(Player* p) override;
    void OnMapLoaded(Maps::MapLoadMode loadMode) override;

    void InitializeRecUI();
    void UpdateRecUI();

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateCamera();
    void UpdateSpecialOffsets(float deltaTime);
    void UpdateRecordingClock();
    void ResetLevel();
    void ReceiveFirstInput();
    void ApplyImpulse(Engine::Vector3& velocity);
    void PushEvent(RecordEventType type, std::optional<std::vector<float>> data = std::nullopt,
                   std::optional<std::string> payload = std::nullopt);
    void Register(RecordEvent& e);
    std::optional<RecordEvent> KeyEvent();
    void PlaceForAnswerOrBranch();

    PlayerMovementState movementState = PlayerMovementState::Standing;
    bool initialInputReceived = false;
    bool isRecording = false;
    std::vector<RecordFrame> recordingFrames;
    std::vector<RecordEvent> recordingEvents;
    float recordingTime = 0;
    int recordingTake = 0;
    float prevFrameAddTime = -1;
    std::vector<RecordEvent> unprocessedEvents;
    std::vector<RecordEvent> returnedEvents;  // what GetEvents gave last

    std::optional<SpecialState> currentState;
    std::optional<SpecialState> previousState;
    float entryHorizontal = 0, entryVertical = 0;
    Engine::Vector3 entryForward{0, 0, 0};
    float specialSpeedMlp = 1, specialSpeedVelocity = 0;
    float specialRoll = 0, specialRollVelocity = 0;
    Engine::Vector3 specialOffset{0, 0, 0}, specialOffsetVelocity{0, 0, 0};
    Engine::Quaternion prevCameraRotation = Engine::QuatIdentity();
    bool cameraRotationKnown = false;
    float dutchVelocity = 0;
    Engine::Vector3 cameraPivotBaseOffset{0, 0, 0};
    Engine::Vector3 motorVelocityAdd{0, 0, 0};
    bool motorVelocityAdded = false;
    // Key presses kept for the next motor step: a frame may run no physics step.
    bool jumpRequested = false;
    bool startRequested = false;
    std::string statsFormat, eventsFormat;
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::PlayerRealtimeController::PlayerMovementState, "Standing", "Walking",
                    "Running", "Falling");
