/*
 * Lets live input steer the character and turns the result into recorded frames and events. Update
 * turns the camera and stores jump and start presses as requests, which UpdateVelocity consumes
 * when it works out the motion; the first input seen there may begin a recording. ProcessFrame
 * copies the resulting pose and camera into a frame, and GetEvents stamps key presses and queued
 * events with the same recordingTime. A special state feeds its camera offset, roll and speed
 * factor into this path through smoothed values, and can take control away from the input.
 */
#include "gameplay/PlayerRealtimeController.h"

#include <cmath>

#include <fmt/format.h>

#include "core/GameScheduler.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "gameplay/Branch.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Usable.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponPickup.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Gameplay {

using Engine::Quaternion;
using Engine::Vector3;

namespace {

const Engine::Input& LiveInput() { return Engine::Runtime::Current().GetInput(); }

/// Seconds as the overlay shows them: at most two decimals, no trailing zeros.
std::string FormatSeconds(float seconds) {
    // Two decimals first, then trimming: "2.50" becomes "2.5". The trim stops at the point, so
    // "10.00" becomes "10." and keeps the zero of the 10.
    std::string text = fmt::format("{:.2f}", seconds);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative value prints as "-0.00" and is trimmed to "-0", so the sign is dropped here.
    return text == "-0" ? "0" : text;
}

/// Replaces "{0}", "{1}"... of an authored format with `args`.
std::string FillFormat(std::string format, std::initializer_list<std::string> args) {
    // Works on its own copy of the format, so the stored one keeps its slots for the next refresh.
    int index = 0;
    for (const std::string& arg : args) {
        const std::string slot = "{" + std::to_string(index++) + "}";
        // The search goes on behind the inserted text, so an argument that contains its own slot
        // cannot loop forever.
        for (size_t at = format.find(slot); at != std::string::npos; at = format.find(slot, at + arg.size()))
            format.replace(at, slot.size(), arg);
    }
    return format;
}

// Drops the height but does not normalise, so the length shrinks with it.
Vector3 Flattened(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

// ---- input --------------------------------------------------------------------------------------

float PlayerRealtimeController::Inputs::Horizontal() { return LiveInput().GetAxis("Horizontal"); }
float PlayerRealtimeController::Inputs::Vertical() { return LiveInput().GetAxis("Vertical"); }
float PlayerRealtimeController::Inputs::MouseX() { return LiveInput().GetAxis("Mouse X"); }
float PlayerRealtimeController::Inputs::MouseY() { return LiveInput().GetAxis("Mouse Y"); }
bool PlayerRealtimeController::Inputs::SlowMoPressed() { return LiveInput().GetKeyDown(SlowMoKey); }
bool PlayerRealtimeController::Inputs::JumpPressed() {
    return LiveInput().GetKeyDown(JumpMouseKey) || LiveInput().GetKeyDown(JumpKey);
}
bool PlayerRealtimeController::Inputs::KickPressed() { return LiveInput().GetKeyDown(KickKey); }
bool PlayerRealtimeController::Inputs::ResetLevelPressed() { return LiveInput().GetKeyDown(ResetLevelKey); }
bool PlayerRealtimeController::Inputs::StopRecordingPressed() { return LiveInput().GetKeyDown(StopRecordingKey); }
bool PlayerRealtimeController::Inputs::WeaponInspectPressed() { return LiveInput().GetKeyDown(InspectKey); }
bool PlayerRealtimeController::Inputs::WeaponHidePressed() { return LiveInput().GetKeyDown(HideKey); }
bool PlayerRealtimeController::Inputs::StartPressed() { return LiveInput().GetKeyDown(StartKey); }

// ---- set-up -------------------------------------------------------------------------------------

void PlayerRealtimeController::Visit(Engine::FieldVisitor& v) {
    v("MouseSensitivity", MouseSensitivity);
    v("WalkSpeed", WalkSpeed);
    v("RunSpeed", RunSpeed);
    v("JumpSpeed", JumpSpeed);
    v("StandBobbing", StandBobbing);
    v("WalkBobbing", WalkBobbing);
    v("RunBobbing", RunBobbing);
    v("DefaultNoise", DefaultNoise);
    v("Drag", Drag);
    v("GravityMlp", GravityMlp);
    v("MaxDutch", MaxDutch);
    v("DutchSmooth", DutchSmooth);
    v("RecorderVersion", RecorderVersion);
    v("SpecialStates", SpecialStates);
    v("RecordOnStart", RecordOnStart);
    v("MaximizeGameScreen", MaximizeGameScreen);
    v("RecordingTimeScale", RecordingTimeScale);
    v("LimitFramerate", LimitFramerate);
    v("MaxFramerate", MaxFramerate);
    v("ParentAsset", ParentAsset);
    v("RecordingAnswerText", RecordingAnswerText);
    v("RecordingBranch", RecordingBranch);
    v("ShowRecUI", ShowRecUI);
    v("RecUIRoot", RecUIRoot);
    v("RecUILabel", RecUILabel);
    v("RecUIStats", RecUIStats);
    v("RecUIEvents", RecUIEvents);
}

void PlayerRealtimeController::SetupController(Player* p) {
    PlayerController::SetupController(p);
    // The pivot's placed position is the rest point to which UpdateCamera adds the special offset,
    // so it has to be read before that method first moves the pivot.
    if (p)
        if (Engine::Transform* pivot = p->CameraPivot.Get()) cameraPivotBaseOffset = pivot->localPosition();
}

void PlayerRealtimeController::Start() {
    // Must come first: UpdateRecUI overwrites the very texts that are read here as formats.
    InitializeRecUI();
    UpdateRecUI();
}

void PlayerRealtimeController::OnMapLoaded(Maps::MapLoadMode) {
    // An impulse still waiting from before the load must not push the character in the new map.
    motorVelocityAdd = Engine::Vec3::Zero;
    // The placement runs later, so the callback holds a Ref and is skipped if the controller is
    // gone by then.
    Engine::Ref<PlayerRealtimeController> self(this);
    Core::GameScheduler::ScheduleInNextFrame(
        [self] {
            if (PlayerRealtimeController* c = self.Get()) c->PlaceForAnswerOrBranch();
        },
        2);
}

void PlayerRealtimeController::PlaceForAnswerOrBranch() {
    Player* p = player.Get();
    Engine::KinematicCharacterMotor* motor = p ? p->CharacterMotor() : nullptr;
    if (!motor) return;
    // A recording made as an answer begins at the pose where its parent run ended, so that the two
    // join up.
    if (p->ControllerType == PlayerControllerType::Realtime && IsRecordingAnswer() &&
        !ParentAsset->Timeline.Frames.empty()) {
        const RecordFrame& last = ParentAsset->Timeline.Frames.back();
        motor->SetPositionAndRotation(last.Position, last.Rotation);
    }
    // Handled second, so a branch start overrides the position set from the parent run; the
    // rotation changes only if the branch has a look target.
    const Branch* branch = RecordingBranch.Get();
    const Engine::Transform* start = branch ? branch->StartPosition.Get() : nullptr;
    if (!start) return;
    motor->SetPosition(start->position());
    // Flattening keeps the body upright: a target above or below the start changes only the
    // heading.
    if (const Engine::Transform* target = branch->LookTarget.Get())
        motor->SetRotation(Engine::Rotation::LookRotation(Flattened(target->position() - start->position())));
}

// ---- recording ----------------------------------------------------------------------------------

void PlayerRealtimeController::StartRecording() {
    isRecording = true;
    recordingFrames.clear();
    recordingEvents.clear();
    recordingTime = 0;
    // A negative time means no frame has been stored yet, so the frame limit cannot hold back the
    // first one.
    prevFrameAddTime = -1;
}

// Frames, events and time stay readable after the stop; StartRecording clears them.
void PlayerRealtimeController::StopRecording(bool) {
    if (isRecording) isRecording = false;
}

// ---- every frame --------------------------------------------------------------------------------

void PlayerRealtimeController::Update() {
    // Stored and not read in UpdateVelocity, because a key press is reported for one frame only
    // and a motor step need not fall into it. The same goes for the start key below.
    if (Inputs::JumpPressed()) jumpRequested = true;
    if (Inputs::StartPressed()) startRequested = true;
    UpdateCamera();
    UpdateRecordingClock();
    UpdateRecUI();
}

void PlayerRealtimeController::UpdateCamera() {
    Player* p = player.Get();
    Engine::Transform* pivot = p ? p->CameraPivot.Get() : nullptr;
    if (!pivot) return;
    // The look stays where it was, whatever the body turned under it since.
    if (cameraRotationKnown) pivot->SetRotation(prevCameraRotation);
    // On the first call no earlier look exists, so the pivot's own rotation is the starting point.
    cameraRotationKnown = true;
    const float dt = Engine::Time::deltaTime();
    pivot->Rotate({0, Inputs::MouseX() * dt * MouseSensitivity, 0});
    pivot->Rotate({-(Inputs::MouseY() * dt * MouseSensitivity), 0, 0});
    // Turning about two axes one after the other can leave a roll. Clearing z keeps the horizon
    // level; wanted roll goes into the lens instead.
    const Vector3 euler = pivot->eulerAngles();
    pivot->SetEulerAngles({euler.x, euler.y, 0});

    Engine::VirtualCamera* camera = p->VirtualCamera.Get();
    const float lensRoll = camera ? camera->Dutch : 0;
    // The lens holds the strafe roll plus the special roll, and only the strafe part is smoothed
    // here: a Dutch of 7 with a special roll of 5 leaves 2. This has to run before
    // UpdateSpecialOffsets changes specialRoll, as the part taken off must be the part added last
    // frame.
    const float roll = Engine::Mathf::SmoothDamp(lensRoll - specialRoll, -(Inputs::Horizontal() * MaxDutch),
                                                 dutchVelocity, DutchSmooth, dt);
    UpdateSpecialOffsets(dt);
    // Rebuilt from the rest point each frame, so offsets do not pile up.
    pivot->SetLocalPosition(cameraPivotBaseOffset + specialOffset);
    if (camera) camera->Dutch = roll + specialRoll;
    // The look as the player left it. The next UpdateCamera and LateUpdate put it back on the
    // pivot, and ProcessFrame records it.
    prevCameraRotation = pivot->rotation();
    p->SetCameraNoiseParams(currentState && currentState->HasCustomNoise ? currentState->CustomNoise : DefaultNoise);
}

// Eases offset, roll and speed factor towards the current state's values, or back to zero, zero
// and 1 when there is none.
void PlayerRealtimeController::UpdateSpecialOffsets(float dt) {
    Vector3 offset{0, 0, 0};
    float roll = 0, speed = 1;
    SpecialState::Smoothing smoothing;
    if (currentState) {
        offset = currentState->CameraPositionOffset;
        roll = currentState->CameraDutch;
        speed = currentState->SpeedMlp;
        smoothing = currentState->InSmoothing;
    } else if (previousState) {
        // After an exit the last state still matters for the pace of the way out. Before any state
        // was entered, the default smoothing applies.
        smoothing = previousState->OutSmoothing;
    }
    specialOffset = Engine::Mathf::SmoothDamp(specialOffset, offset, specialOffsetVelocity, smoothing.PositionSmooth, dt);
    specialRoll = Engine::Mathf::SmoothDamp(specialRoll, roll, specialRollVelocity, smoothing.RotationSmooth, dt);
    specialSpeedMlp = Engine::Mathf::SmoothDamp(specialSpeedMlp, speed, specialSpeedVelocity, smoothing.SpeedMlpSmooth, dt);
}

void PlayerRealtimeController::UpdateRecordingClock() {
    // Checked before isRecording, so the level can be reset without a recording running.
    if (Inputs::ResetLevelPressed()) {
        ResetLevel();
        return;
    }
    if (!isRecording) return;
    if (Inputs::StopRecordingPressed()) {
        StopRecording(true);
        return;
    }
    // Scaled time: at a time scale of 0.5, two real seconds add one recorded second.
    recordingTime += Engine::Time::deltaTime();
}

void PlayerRealtimeController::ResetLevel() {
    if (!Game::IsExist()) return;
    // Copied to locals before PlayMap, since this controller may not outlive the reload. Nothing
    // after that call may use its fields.
    const int take = recordingTake + 1;
    const bool maximize = MaximizeGameScreen;
    Game::Instance()->PlayMap();
    Maps::Map* map = World::IsExist() ? World::Instance()->LoadedMap() : nullptr;
    Player* fresh = map ? map->gameObject().GetComponentInChildren<Player>() : nullptr;
    if (!fresh) return;
    // The new map brings its own player, which has to be switched to live control again; take
    // number and screen setting are then carried over by hand.
    fresh->ControllerType = PlayerControllerType::Realtime;
    if (PlayerRealtimeController* next = fresh->RealtimeController()) {
        next->recordingTake = take;
        next->MaximizeGameScreen = maximize;
    }
}

// Puts the look back after the body may have turned the pivot along with it. The weapon is
// oriented afterwards, so it works from the restored camera.
void PlayerRealtimeController::LateUpdate() {
    Player* p = player.Get();
    if (!p) return;
    if (Engine::Transform* pivot = p->CameraPivot.Get()) pivot->SetRotation(prevCameraRotation);
    if (Weapon* held = p->GetWeapon()) held->UpdateOrientation();
}

// ---- motor --------------------------------------------------------------------------------------

void PlayerRealtimeController::UpdateRotation(Quaternion& rotation, float, RecordFrame*) {
    Player* p = player.Get();
    Engine::Transform* pivot = p ? p->CameraPivot.Get() : nullptr;
    if (!pivot) return;
    // The body takes only the yaw; looking up or down stays with the pivot and does not tilt the
    // character.
    rotation = Engine::Rotation::Euler(0, pivot->eulerAngles().y, 0);
}

// Chooses between steering and falling, then adds a waiting impulse. It also sets movementState,
// from which ProcessFrame picks the bobbing.
void PlayerRealtimeController::UpdateVelocity(Vector3& velocity, float deltaTime, RecordFrame*) {
    Player* p = player.Get();
    Engine::KinematicCharacterMotor* motor = p ? p->CharacterMotor() : nullptr;
    if (!motor) return;
    movementState = PlayerMovementState::Standing;
    // In a state without control, the input and heading captured on entry keep driving the
    // character, so letting go of the keys does not stop it.
    const bool steered = !currentState || currentState->CanControl;
    const float h = steered ? Inputs::Horizontal() : entryHorizontal;
    const float v = steered ? Inputs::Vertical() : entryVertical;
    const Vector3 direction = steered ? p->transform().forward() * v + p->transform().right() * h : entryForward;
    const bool noInput = Engine::Mathf::Approximately(h, 0) && Engine::Mathf::Approximately(v, 0);
    const Vector3 gravity = Engine::Physics::gravity();
    const bool zeroGravity = Engine::Vec::Equal(gravity, Engine::Vec3::Zero);

    // A state without gravity, or a world without it, is steered like solid ground even in
    // mid-air.
    if (motor->IsStableOnGround() || (currentState && currentState->NoGravity) || zeroGravity) {
        if (noInput && motor->IsStableOnGround()) {
            // Standing still on the ground stops the character at once; in zero gravity the
            // velocity it has is kept.
            if (!zeroGravity) velocity = Engine::Vec3::Zero;
        } else {
            movementState = Inputs::RunPressed() ? PlayerMovementState::Running : PlayerMovementState::Walking;
            const float speed = Inputs::RunPressed() ? RunSpeed : WalkSpeed;
            // Normalising keeps diagonals from being faster: forward and right at 1 each have
            // length 1.41 and are cut to 1. Directions that are too short become zero, as they
            // cannot be normalised.
            const Vector3 heading = Engine::Vec::Magnitude(direction) < MinDirectionLength
                                        ? Engine::Vec3::Zero
                                        : Engine::Vec::Normalized(direction);
            velocity = heading * Engine::Time::deltaTime() * speed * specialSpeedMlp;
        }
        if (jumpRequested) {
            // Without this the motor would hold the character to the ground and swallow the jump.
            motor->ForceUnground(UngroundTime);
            const Vector3 up = motor->CharacterUp();
            // Removes the speed along the up axis first, so a jump always starts at JumpSpeed:
            // with 2 upwards already and a JumpSpeed of 5, the result is 5 and not 7.
            velocity -= Engine::Vec::Project(velocity, up);
            velocity += up * JumpSpeed;
        }
    } else {
        movementState = PlayerMovementState::Falling;
        velocity += gravity * GravityMlp * deltaTime;
        // Dividing by 1 + Drag * deltaTime, with a Drag of 0 or more, slows the fall without ever
        // reversing it, however long the step. A Drag of 0.5 and a step of 0.02 give a factor of
        // about 0.99.
        velocity *= 1 / (1 + Drag * deltaTime);
    }
    // Cleared on both paths, so a press in mid-air is dropped and does not fire on landing.
    jumpRequested = false;

    // Comes before ApplyImpulse, because StartRecording empties the event list and would lose an
    // impulse noted in the same step.
    if (!initialInputReceived && (!noInput || startRequested)) ReceiveFirstInput();
    startRequested = false;
    // Added last, so that neither walking, which sets the velocity afresh, nor the standstill
    // above can wipe it out.
    ApplyImpulse(velocity);
}

void PlayerRealtimeController::ReceiveFirstInput() {
    // A recording that is already running keeps its frames and only gets its time scale; otherwise
    // RecordOnStart decides whether one begins.
    if (isRecording) {
        Engine::Time::SetTimeScale(RecordingTimeScale);
    } else if (RecordOnStart) {
        StartRecording();
        Engine::Time::SetTimeScale(RecordingTimeScale);
    }
    initialInputReceived = true;
    Events::OnRealtimeStarted();
}

void PlayerRealtimeController::ApplyImpulse(Vector3& velocity) {
    Player* p = player.Get();
    Engine::KinematicCharacterMotor* motor = p ? p->CharacterMotor() : nullptr;
    // Applied once and then zeroed. The flag set here makes the first later step on stable ground
    // count as the landing.
    if (!Engine::Vec::Equal(motorVelocityAdd, Engine::Vec3::Zero)) {
        velocity += motorVelocityAdd;
        motorVelocityAdd = Engine::Vec3::Zero;
        motorVelocityAdded = true;
        Engine::Log::Info("impulse add");
        recordingEvents.push_back({recordingTime, RecordEventType::ImpulseAdded, std::nullopt, std::nullopt});
    } else if (motorVelocityAdded && motor && motor->IsStableOnGround()) {
        recordingEvents.push_back({recordingTime, RecordEventType::ImpulseGrounded, std::nullopt, std::nullopt});
        motorVelocityAdded = false;
    }
}

void PlayerRealtimeController::AddMotorImpulse(Vector3 impulse, bool forceExitSpecialState) {
    // Replaces an impulse that has not been applied yet; two calls before the next velocity step
    // do not add up.
    motorVelocityAdd = impulse;
    if (Player* p = player.Get())
        if (Engine::KinematicCharacterMotor* motor = p->CharacterMotor()) motor->ForceUnground(UngroundTime);
    if (forceExitSpecialState && currentState) OnSpecialStateTriggerExit();
}

// ---- frames and events --------------------------------------------------------------------------

void PlayerRealtimeController::ProcessFrame(RecordFrame& frame) {
    Player* p = player.Get();
    if (!p) return;
    switch (movementState) {
        case PlayerMovementState::Running: frame.BobberParams = RunBobbing; break;
        case PlayerMovementState::Walking: frame.BobberParams = WalkBobbing; break;
        default: frame.BobberParams = StandBobbing; break;
    }
    // A state's own bobbing outranks the one chosen by movement.
    if (currentState && currentState->HasCustomBobbing) frame.BobberParams = currentState->CustomBobbing;
    if (Engine::KinematicCharacterMotor* motor = p->CharacterMotor()) {
        frame.Position = motor->TransientPosition();
        frame.Rotation = motor->TransientRotation();
    }
    // Taken from the stored look and not from the pivot, which the body may have turned since.
    frame.CameraRotation = prevCameraRotation;
    if (Engine::Transform* pivot = p->CameraPivot.Get()) frame.CameraOffset = pivot->localPosition();
    frame.Time = recordingTime;
    if (Engine::VirtualCamera* camera = p->VirtualCamera.Get()) {
        frame.CameraDutch = camera->Dutch;
        frame.NoiseParams = {camera->Noise.FrequencyGain, camera->Noise.AmplitudeGain, false};
    }
    // The frame is filled in even without a recording, for the caller's use; only storing it
    // depends on isRecording and an index of 0 or more.
    if (!isRecording || frame.Index < 0) return;
    // The limit counts real time while frame times run on scaled time. A MaxFramerate of 60 at a
    // time scale of 0.5 therefore allows up to 120 frames per recorded second.
    const float now = Engine::Time::realtimeSinceStartup();
    if (LimitFramerate && MaxFramerate > 0 && prevFrameAddTime >= 0 && now - prevFrameAddTime <= 1.0f / MaxFramerate)
        return;
    prevFrameAddTime = now;
    recordingFrames.push_back(frame);
}

std::span<const RecordEvent> PlayerRealtimeController::GetEvents() {
    // The returned span views this member, so it holds only until the next call.
    returnedEvents.clear();
    if (!unprocessedEvents.empty()) {
        returnedEvents = std::move(unprocessedEvents);
        // A moved-from vector has no promised content, so it is emptied explicitly.
        unprocessedEvents.clear();
        for (RecordEvent& e : returnedEvents) Register(e);
        return returnedEvents;
    }
    if (std::optional<RecordEvent> e = KeyEvent()) {
        // Registered before the move, as the recording needs its own copy of the intact event.
        Register(*e);
        returnedEvents.push_back(std::move(*e));
    }
    return returnedEvents;
}

// Yields one event at most, tested in a fixed order: slow motion, kick, inspect, hide, then a
// weapon pickup nearby.
std::optional<RecordEvent> PlayerRealtimeController::KeyEvent() {
    auto event = [](RecordEventType type, std::optional<std::vector<float>> data = std::nullopt,
                    std::optional<std::string> payload = std::nullopt) {
        // The time of 0 is filled in later by Register.
        return RecordEvent{0, type, std::move(data), std::move(payload)};
    };
    if (Inputs::SlowMoPressed()) {
        const bool inSlowmo = Slowmotion::IsExist() && Slowmotion::Instance()->IsInSlowmo();
        // One key serves both ways: it ends a running slow motion and starts one otherwise.
        return event(inSlowmo ? RecordEventType::SlowMotionOut : RecordEventType::SlowMotionIn);
    }
    Player* p = player.Get();
    if (Inputs::KickPressed()) {
        RecordEvent kick = event(RecordEventType::Kick);
        PlayerKick* leg = p ? p->gameObject().GetComponentInChildren<PlayerKick>(true) : nullptr;
        // A kick with no door found is still an event, just without a payload.
        if (const Door* door = leg ? Door::GetKickDoor(*leg, false) : nullptr) kick.PayloadId = door->Guid();
        return kick;
    }
    if (Inputs::WeaponInspectPressed())
        return event(RecordEventType::WeaponTrigger, std::vector<float>{float(WeaponTriggers::Inspect)});
    if (Inputs::WeaponHidePressed())
        return event(RecordEventType::WeaponTrigger, std::vector<float>{float(WeaponTriggers::Hide)});
    // Pickups need no key press: while recording, standing near one is enough. Only the first
    // collider found is considered.
    if (isRecording && p) {
        const std::vector<Engine::Collider*> around = WeaponPickup::Overlap(p->transform().position(), 1);
        const WeaponPickup* first = around.empty() ? nullptr : around.front()->gameObject().GetComponentInParent<WeaponPickup>();
        if (first && first->HasWeapon()) return event(RecordEventType::WeaponPickup, std::vector<float>{float(first->Weapon)});
    }
    return std::nullopt;
}

void PlayerRealtimeController::Register(RecordEvent& e) {
    // Stamped when handed out and not when pushed, so queued events carry the time at which the
    // player receives them.
    e.Time = recordingTime;
    if (isRecording) recordingEvents.push_back(e);
}

void PlayerRealtimeController::PushEvent(RecordEventType type, std::optional<std::vector<float>> data,
                                         std::optional<std::string> payload) {
    unprocessedEvents.push_back({0, type, std::move(data), std::move(payload)});
}

void PlayerRealtimeController::OnUsableKeyPressed(const Usable* usable) {
    if (usable) PushEvent(RecordEventType::UseObject, std::nullopt, usable->Guid());
}

// ---- special states -----------------------------------------------------------------------------

void PlayerRealtimeController::OnSpecialStateTriggerEnter(const SpecialState& state) {
    // Only a warning: the new state replaces the old one, whose exit steps are not run.
    if (currentState) Engine::Log::Warning("OnSpecialStateTriggerEnter: current != null");
    currentState = state;
    // Kept for states without control, where UpdateVelocity uses these values in place of the live
    // input.
    entryHorizontal = Inputs::Horizontal();
    entryVertical = Inputs::Vertical();
    Player* p = player.Get();
    Engine::Transform* pivot = p ? p->CameraPivot.Get() : nullptr;
    if (pivot) {
        entryForward = Flattened(pivot->forward());
        if (const Engine::Transform* facing = state.HasCustomCameraDirection ? state.CustomCameraDirection.Get() : nullptr) {
            pivot->SetRotation(Engine::Rotation::LookRotation(facing->forward()));
            // The stored look has to follow, or the next UpdateCamera would turn the pivot back to
            // the old direction.
            prevCameraRotation = pivot->rotation();
        }
    }
    // Goes through the event queue and not straight to the weapon, so a recording contains it too.
    if (state.HideWeapon) PushEvent(RecordEventType::WeaponTrigger, std::vector<float>{float(WeaponTriggers::Hide)});
    if (const Usable* usable = state.IsCustom() ? state.UseOnEnter.Get() : nullptr; usable && !usable->Guid().empty())
        PushEvent(RecordEventType::UseObject, std::nullopt, usable->Guid());
}

void PlayerRealtimeController::OnSpecialStateTriggerEnter(SpecialStateType type) {
    // The first entry of the type wins; later ones with the same type are not reached.
    for (const SpecialState& state : SpecialStates)
        if (state.Type == type) {
            OnSpecialStateTriggerEnter(state);
            return;
        }
    Engine::Log::Warning("OnSpecialStateTriggerEnter: no special state of type {}", Engine::EnumName(type));
}

void PlayerRealtimeController::OnSpecialStateTriggerExit() {
    // An exit without a current state does nothing, so a forced exit followed by the trigger's own
    // exit is harmless.
    if (!currentState) return;
    if (currentState->HideWeapon) PushEvent(RecordEventType::WeaponTrigger, std::vector<float>{float(WeaponTriggers::Show)});
    // Kept because UpdateSpecialOffsets still needs its OutSmoothing. The reset is required, as a
    // moved-from optional still counts as holding a value.
    previousState = std::move(currentState);
    currentState.reset();
}

// ---- overlay ------------------------------------------------------------------------------------

void PlayerRealtimeController::InitializeRecUI() {
    if (const Engine::Text* stats = RecUIStats.Get()) statsFormat = stats->Content;
    if (const Engine::Text* events = RecUIEvents.Get()) eventsFormat = events->Content;
}

void PlayerRealtimeController::UpdateRecUI() {
    Engine::GameObject* root = RecUIRoot.Get();
    // The overlay needs both settings; if either is off, the whole root is hidden and no text is
    // built.
    if (!ShowRecUI || !MaximizeGameScreen) {
        if (root) root->SetActive(false);
        return;
    }
    if (root) root->SetActive(true);
    for (Engine::Text* text : {RecUILabel.Get(), RecUIStats.Get(), RecUIEvents.Get()})
        if (text) text->gameObject().SetActive(isRecording);
    if (!isRecording) return;
    const std::string state = currentState ? std::string(Engine::EnumName(currentState->Type)) : "-";
    // The slots are time, number of frames, take and state, in that order. Takes are counted from
    // 0 inside but shown from 1.
    if (Engine::Text* stats = RecUIStats.Get())
        stats->Content = FillFormat(statsFormat, {FormatSeconds(recordingTime), std::to_string(recordingFrames.size()),
                                                  std::to_string(recordingTake + 1), state});
    if (Engine::Text* events = RecUIEvents.Get()) {
        std::string lines;
        // The list is rebuilt from all events on each refresh, one line per event, so it empties
        // by itself when a new recording starts.
        for (const RecordEvent& e : recordingEvents) {
            if (!lines.empty()) lines += "\n";
            lines += FillFormat(eventsFormat, {std::string(Engine::EnumName(e.Type)), FormatSeconds(e.Time)});
        }
        events->Content = lines;
    }
}

}  // namespace Classes::Impl::Gameplay
