/*
 * Keeps the clock of a recorded run and measures everything else against it: which frame to steer
 * to, which events have fallen due and when the closing question is asked. AdvanceClock moves
 * `time`, NextFrame moves `prevFrame` and GetEvents moves `processedEvents`; these cursors belong
 * to the current RecordAsset, and GoToFirstFrameNow rewinds them together. GoToFrame does the
 * steering: it blends a frame with its successor, then lets an offered branch or slow-motion
 * enemies change the target. Taps start a run through StartPlaying, while answers and branch
 * choices replace it through SwitchToRun.
 */
#include "gameplay/PlayerPlaybackController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Branch.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"
#include "gameplay/maps/Map.h"
#include "ui/UIBranch.h"
#include "ui/UIKickSwipe.h"
#include "ui/UILoading.h"
#include "ui/UISkinOffer.h"
#include "ui/UIReactiveButton.h"

namespace Classes::Impl::Gameplay {

using Engine::Quaternion;
using Engine::Vector3;

// Holds 1 for each factor, so resetting to it leaves the smoothing times as authored.
const PlayerPlaybackController::PlaybackSmoothMultipliers PlayerPlaybackController::PlaybackSmoothMultipliers::Default{};

namespace {

// Asks IsExist first, so without a slow-motion object the answer is false and Instance is not
// touched.
bool IsSlowMotionRunning() { return Slowmotion::IsExist() && Slowmotion::Instance()->IsInSlowmo(); }

// Does nothing for a null player or one without a weapon, so the branch code can call it without
// checks of its own.
void SetWeaponTrigger(Player* p, WeaponTriggers trigger) {
    if (Weapon* weapon = p ? p->GetWeapon() : nullptr) weapon->SetTrigger(trigger);
}

/// Shortest signed difference of two angles in [0, 360): in (-180, 180].
float WrappedDifference(float from, float to) {
    // fmod keeps the sign of its first operand, so a negative remainder is lifted by 360 before
    // the half-turn test. From 350 to 10 the remainder is -340, which becomes 20: the turn goes
    // through 0 and not 340 degrees back.
    float d = std::fmod(to - from, 360.0f);
    if (d < 0) d += 360.0f;
    // Above a half turn the other way round is shorter: from 10 to 350 gives 340, returned as -20.
    return d > 180.0f ? d - 360.0f : d;
}

/// Smooths a rotation per Euler angle, each with its own velocity component.
Quaternion SmoothDampEuler(Quaternion current, Quaternion target, Vector3& velocity, float smoothTime, float dt) {
    const Vector3 from = Engine::Rotation::ToEuler(current);
    const Vector3 to = Engine::Rotation::ToEuler(target);
    Vector3 result;
    // The target is rewritten as the current angle plus the shortest difference, so SmoothDamp
    // does not see the jump at 360: from 350 towards 10 it aims at 370. The velocity is kept by
    // the caller between frames, one component per axis.
    for (int i = 0; i < 3; ++i)
        result[i] = Engine::Mathf::SmoothDamp(from[i], from[i] + WrappedDifference(from[i], to[i]), velocity[i],
                                              smoothTime, dt);
    return Engine::Rotation::Euler(result);
}

}  // namespace

void PlayerPlaybackController::PlaybackSmoothMultipliers::Visit(Engine::FieldVisitor& v) {
    v("PositionSmoothMlp", PositionSmoothMlp);
    v("RotationSmoothMlp", RotationSmoothMlp);
    v("CameraRotationSmoothMlp", CameraRotationSmoothMlp);
    v("CameraDutchSmoothMlp", CameraDutchSmoothMlp);
    v("CameraOffsetSmoothMlp", CameraOffsetSmoothMlp);
}

// Hands over the authored settings only; the clock, the cursors, the pause flag and the smoothing
// velocities are runtime state and are left out.
void PlayerPlaybackController::Visit(Engine::FieldVisitor& v) {
    v("RecordAsset", RecordAsset);
    v("RecordAssetPath", RecordAssetPath);
    v("PositionSmooth", PositionSmooth);
    v("RotationSmooth", RotationSmooth);
    v("CameraRotationSmooth", CameraRotationSmooth);
    v("CameraSlowMoRotationSmoothFactor", CameraSlowMoRotationSmoothFactor);
    v("CameraDutchSmooth", CameraDutchSmooth);
    v("CameraDutchCorrection", CameraDutchCorrection);
    v("CameraOffsetSmooth", CameraOffsetSmooth);
    v("Trigger", Trigger);
    v("ImpulseStartFeedbacks", ImpulseStartFeedbacks);
    v("ImpulseEndFeedbacks", ImpulseEndFeedbacks);
    v("SlowMoAlignEnabled", SlowMoAlignEnabled);
    v("SlowMoAlignFactor", SlowMoAlignFactor);
}

// The run is settled before the tap listener is added, as CanStartFromTap refuses while
// RecordAsset is null. OnDestroy has to mirror both subscriptions.
void PlayerPlaybackController::Awake() {
    LoadRunFromPath();
    Engine::Runtime::Current().GetInput().OnFingerDown.Add(this, &PlayerPlaybackController::OnFingerDown);
    Events::SlowMotionIn.Add(this, &PlayerPlaybackController::OnSlowMotionIn);
}

void PlayerPlaybackController::OnDestroy() {
    Engine::Runtime::Current().GetInput().OnFingerDown.Remove(this, &PlayerPlaybackController::OnFingerDown);
    Events::SlowMotionIn.Remove(this, &PlayerPlaybackController::OnSlowMotionIn);
}

void PlayerPlaybackController::LoadRunFromPath() {
    // The override wins even over an authored RecordAsset; the path is the last resort and is read
    // only when neither gives a run.
    if (auto run = runOverride.ValueOr()) RecordAsset = run;
    if (RecordAsset || RecordAssetPath.empty()) return;
    RecordAsset = Engine::Runtime::Current().GetResources().LoadAsset<Gameplay::RecordAsset>(RecordAssetPath);
    // A failed load is only logged. RecordAsset stays null, and that alone makes NextFrame return
    // null and CanStartFromTap return false.
    if (!RecordAsset)
        Engine::Log::Error("PlayerPlaybackController: the run '{}' could not be loaded; the character stays at its "
                           "placed pose and the run does not start",
                           RecordAssetPath);
}

void PlayerPlaybackController::OnEnable() { ActivateTrigger(); }

// Disabling also leaves the trigger object switched on, so the volume does not depend on this
// controller being enabled.
void PlayerPlaybackController::OnDisable() { ActivateTrigger(); }

// Runs on each enable and disable; the body is added only while none is attached, so repeated
// calls do not stack them up.
void PlayerPlaybackController::ActivateTrigger() {
    Engine::CapsuleCollider* trigger = Trigger.Get();
    if (!trigger) return;
    trigger->gameObject().SetActive(true);
    // The volume moves with the character; as a static collider it would never meet the map's
    // static trigger volumes, so it moves as a kinematic body.
    if (!trigger->attachedRigidbody())
        trigger->gameObject().AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
}

void PlayerPlaybackController::Update() { AdvanceClock(Engine::Time::deltaTime()); }

void PlayerPlaybackController::AdvanceClock(float deltaTime) {
    // A failed game holds the clock just as a pause does, but isPlaying stays set, so NextFrame
    // goes on returning a frame.
    const bool failed = Game::IsExist() && Game::Instance()->State() == GameState::Failed;
    if (isPlaying && !failed && !isPaused) time += deltaTime;
    // Runs on each step, also while the clock is held; isQuestionShown keeps the question from
    // being raised again until SwitchToRun clears it.
    ConsiderEndQuestion();
}

const RecordFrame* PlayerPlaybackController::NextFrame() {
    Player* p = player.Get();
    const auto* frames = RecordAsset ? &RecordAsset->Timeline.Frames : nullptr;
    // While the player is executing, the last frame is repeated and the cursor stays put. The
    // clock is not held by this, so the next scan may skip several frames.
    if (p && p->IsExecuting()) return frames && prevFrame >= 0 ? &(*frames)[prevFrame] : nullptr;
    if (!frames || frames->empty() || !isPlaying) return nullptr;
    const int last = static_cast<int>(frames->size()) - 1;
    // The first call after a rewind returns frame 0 whatever the clock says; the scan begins with
    // the call after it.
    if (prevFrame < 0) {
        prevFrame = 0;
    } else if (prevFrame < last) {
        // Forward scan for the frame nearest to the clock; equal distances neither win nor stop.
        int best = -1;
        // Starting from infinity lets the frame at the cursor win first, so `best` gets a valid
        // index. With frame times 0, 0.1, 0.2, 0.3 and the clock at 0.17 the distances are 0.17,
        // 0.07, 0.03, 0.13: index 2 is chosen and index 3 ends the scan. This needs frames sorted
        // by time, and the cursor does not go back.
        float bestDistance = std::numeric_limits<float>::infinity();
        for (int i = prevFrame; i <= last; ++i) {
            const float distance = std::fabs(time - (*frames)[i].Time);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            } else if (distance > bestDistance) {
                break;
            }
        }
        prevFrame = best;
    }
    // The pointer leads into the run's own frame list, so it must not be kept across a switch to
    // another run. At the last frame the cursor stays there until a rewind.
    return &(*frames)[prevFrame];
}

float PlayerPlaybackController::CameraSmoothTime() const {
    float smooth = CameraRotationSmooth;
    if (!IsSlowMotionRunning()) return smooth;
    // Dividing makes the camera follow faster in slow motion: the defaults 0.1 and 5 give 0.02.
    smooth /= CameraSlowMoRotationSmoothFactor;
    // The second number of the latest SlowMotionIn event may scale the result, so a 2 there turns
    // 0.02 into 0.04. A missing or NaN value leaves it unscaled.
    if (prevSlowMoEvent && prevSlowMoEvent->DataCount() >= 2 && !std::isnan((*prevSlowMoEvent->Data)[1]))
        smooth *= (*prevSlowMoEvent->Data)[1];
    return smooth;
}

// Bends `target` towards the centre of one box around the renderers of the enemies collected by
// OnSlowMotionIn. It returns `target` unchanged when the option is off, slow motion is not
// running, there is no camera or no enemy qualifies.
Quaternion PlayerPlaybackController::AlignToSlowMoEnemies(Quaternion target) const {
    if (!SlowMoAlignEnabled || !IsSlowMotionRunning()) return target;
    Player* p = player.Get();
    Engine::VirtualCamera* camera = p ? p->VirtualCamera.Get() : nullptr;
    if (!camera) return target;
    // IsSlowMotionRunning above has already established that the instance exists.
    const Slowmotion& slowmotion = *Slowmotion::Instance();
    bool any = false;
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    for (const auto& ref : currentSlowMoEnemies) {
        Enemy* e = ref.Get();
        // The list was made when slow motion began, so each enemy is checked again here: it may
        // have died or been destroyed since.
        if (!e || e->IsDead() || !e->IsActionStarted() || !slowmotion.ShouldKillEnemyInSlowmo(*e)) continue;
        if (!e->gameObject().activeInHierarchy()) continue;
        std::vector<Engine::MeshRenderer*> renderers;
        e->gameObject().GetComponentsInChildren(renderers);
        for (Engine::MeshRenderer* r : renderers) {
            const Engine::Bounds b = r->WorldBounds();
            // The first renderer sets the box outright. Merging it with the zero start values
            // would stretch the box to the world origin and pull the aim there.
            lo = any ? glm::min(lo, b.Min()) : b.Min();
            hi = any ? glm::max(hi, b.Max()) : b.Max();
            any = true;
        }
    }
    if (!any) return target;
    Vector3 direction = (lo + hi) * 0.5f - camera->transform().position();
    if (Engine::Vec::Magnitude(direction) < 0.00001f) direction = Vector3(0, 0, 0);
    // The factor is the share of the turn: 0 keeps the given rotation, 1 faces the enemies, and
    // the default 0.5 goes halfway.
    return Engine::Rotation::Lerp(target, Engine::Rotation::LookRotation(direction), SlowMoAlignFactor);
}

// Works in three steps: build the targets from the frame and its successor, optionally smooth from
// the current pose towards them, then write to motor, pivot and camera. Without a player or a run
// with frames nothing is moved.
void PlayerPlaybackController::GoToFrame(const RecordFrame& frame, bool smooth, bool interpolate) {
    Player* p = player.Get();
    if (!p || !RecordAsset || RecordAsset->Timeline.Frames.empty()) return;
    const auto& frames = RecordAsset->Timeline.Frames;
    // A negative index counts as 0, and the last frame becomes its own successor: with 10 frames,
    // index 9 gives 9 again, so the list is not overrun.
    const size_t nextIndex = std::min(static_cast<size_t>(std::max(frame.Index, 0)) + 1, frames.size() - 1);
    const RecordFrame& next = frames[nextIndex];

    float t = 0;
    if (interpolate) {
        // NextFrame picks the nearest frame, which may lie ahead of the clock; the start is then
        // pulled back to the clock and t is 0. For a frame at 1.0, its successor at 1.2 and the
        // clock at 1.05, t is 0.25.
        const float t0 = std::min(frame.Time, time);
        const float span = std::max(next.Time, t0 + Engine::Mathf::Epsilon) - t0;
        t = Engine::Mathf::Clamp01((time - t0) / span);
    }

    Engine::KinematicCharacterMotor* motor = p->CharacterMotor();
    Engine::Transform& body = p->transform();
    Engine::Transform* pivot = p->CameraPivot.Get();
    Engine::VirtualCamera* camera = p->VirtualCamera.Get();
    // While a branch is offered the character stands at its start and looks at its target.
    const Branch* branch = activeBranch.Get();
    const Engine::Transform* lookTarget = branch ? branch->LookTarget.Get() : nullptr;
    const Engine::Transform* startPosition = branch ? branch->StartPosition.Get() : nullptr;

    Quaternion cameraTarget = Engine::Rotation::Lerp(frame.CameraRotation, next.CameraRotation, t);
    if (lookTarget && pivot) cameraTarget = Engine::Rotation::LookRotation(lookTarget->position() - pivot->position());
    // Comes after the branch override, so the enemies bend whichever rotation was chosen above.
    cameraTarget = AlignToSlowMoEnemies(cameraTarget);
    Vector3 positionTarget = Engine::Vec::Lerp(frame.Position, next.Position, t);
    float rollTarget = Engine::Mathf::Lerp(frame.CameraDutch, next.CameraDutch, t);
    // The branch gives only x and z; the height stays the recorded one.
    if (startPosition) {
        positionTarget = Vector3(startPosition->position().x, positionTarget.y, startPosition->position().z);
        rollTarget = 0;
    }
    // Only the target is levelled, so with smoothing the camera eases upright and does not snap.
    if (UI::UIKickSwipe::HasInstance() && UI::UIKickSwipe::Instance()->IsShown()) rollTarget = 0;
    const Quaternion rotationTarget = Engine::Rotation::Lerp(frame.Rotation, next.Rotation, t);
    const Vector3 offsetTarget = Engine::Vec::Lerp(frame.CameraOffset, next.CameraOffset, t);

    Vector3 position = positionTarget;
    Quaternion rotation = rotationTarget;
    Quaternion cameraRotation = cameraTarget;
    float roll = rollTarget;
    Vector3 offset = offsetTarget;
    // A direct placement skips this block: the targets are used as they are and the stored
    // velocities keep their values.
    if (smooth) {
        const float dt = Engine::Time::deltaTime();
        const auto& m = smoothMultipliers;
        // With a motor, its transient pose is the starting point, as the motor is also what
        // receives the result below.
        const Vector3 currentPosition = motor ? motor->TransientPosition() : body.position();
        const Quaternion currentRotation = motor ? motor->TransientRotation() : body.rotation();
        position = Engine::Mathf::SmoothDamp(currentPosition, positionTarget, positionVelocity,
                                             PositionSmooth * m.PositionSmoothMlp, dt);
        rotation = SmoothDampEuler(currentRotation, rotationTarget, rotationVelocity, RotationSmooth * m.RotationSmoothMlp,
                                   dt);
        if (pivot)
            cameraRotation = SmoothDampEuler(pivot->rotation(), cameraTarget, cameraRotationVelocity,
                                             CameraSmoothTime() * m.CameraRotationSmoothMlp, dt);
        if (camera)
            roll = Engine::Mathf::SmoothDamp(camera->Dutch, rollTarget, dutchVelocity,
                                             CameraDutchSmooth * m.CameraDutchSmoothMlp, dt);
        if (pivot)
            offset = Engine::Mathf::SmoothDamp(pivot->localPosition(), offsetTarget, cameraOffsetVelocity,
                                               CameraOffsetSmooth * m.CameraOffsetSmoothMlp, dt);
    }

    if (camera) camera->Dutch = roll * CameraDutchCorrection;
    if (motor)
        motor->SetPositionAndRotation(position, rotation, true);
    else
        body.SetPositionAndRotation(position, rotation);
    if (pivot) {
        pivot->SetRotation(cameraRotation);
        if (RecordAsset->Timeline.AppliesCameraOffset()) pivot->SetLocalPosition(offset);
    }
    // Noise is taken from the frame itself, without blending towards the successor.
    if (RecordAsset->Timeline.AppliesNoise()) p->SetCameraNoiseParams(frame.NoiseParams);
}

std::span<const RecordEvent> PlayerPlaybackController::GetEvents() {
    if (!RecordAsset || !isPlaying) return {};
    const auto& events = RecordAsset->Timeline.Events;
    const size_t first = processedEvents;
    // Strictly earlier: with the clock at 1.0 and events at 0.4, 0.9 and 1.0, the first two are
    // handed out and the third waits for a later call. The loop stops at the first event not yet
    // due, so events must be sorted by time.
    while (processedEvents < events.size() && events[processedEvents].Time < time) {
        // Points into the run's event list; GoToFirstFrameNow clears it on a rewind or switch.
        if (events[processedEvents].Type == RecordEventType::SlowMotionIn) prevSlowMoEvent = &events[processedEvents];
        ++processedEvents;
    }
    // A view of the asset's own list from where the cursor stood on entry, empty when nothing fell
    // due. The cursor has moved on, so a second call does not repeat these events.
    const std::span<const RecordEvent> due(events.data() + first, processedEvents - first);
    PlayImpulseFeedbacks(due);
    return due;
}

void PlayerPlaybackController::PlayImpulseFeedbacks(std::span<const RecordEvent> events) const {
    for (const RecordEvent& e : events) {
        Engine::FeedbackPlayer* feedback = nullptr;
        if (e.Type == RecordEventType::ImpulseAdded) feedback = ImpulseStartFeedbacks.Get();
        if (e.Type == RecordEventType::ImpulseGrounded) feedback = ImpulseEndFeedbacks.Get();
        if (feedback) feedback->Play();
    }
}

// Searches from the cursor of GetEvents but leaves it in place, so looking ahead consumes nothing.
const RecordEvent* PlayerPlaybackController::GetNextKickEvent() const {
    if (!RecordAsset) return nullptr;
    const auto& events = RecordAsset->Timeline.Events;
    for (size_t i = processedEvents; i < events.size(); ++i)
        if (events[i].Type == RecordEventType::Kick) return &events[i];
    return nullptr;
}

void PlayerPlaybackController::StartPlaying() {
    UI::UIReactiveButton::PlayDefaultClickFeedbacks();
    // Set before the event is raised, so listeners already find IsPlaying true.
    isPlaying = true;
    Events::OnPlaybackStarted();
}

void PlayerPlaybackController::GoToFirstFrameNow() {
    Player* p = player.Get();
    // Places the character directly. Passing false for `interpolate` matters because `time` still
    // holds the old clock here and is reset only below.
    if (RecordAsset && !RecordAsset->Timeline.Frames.empty() && p &&
        p->ControllerType == PlayerControllerType::Playback)
        GoToFrame(RecordAsset->Timeline.Frames.front(), false, false);
    prevSlowMoEvent = nullptr;
    processedEvents = 0;
    time = 0;
    // The character has just jumped, so the camera's earlier state no longer counts as a valid
    // starting point.
    if (p)
        if (Engine::VirtualCamera* camera = p->VirtualCamera.Get()) camera->PreviousStateIsValid = false;
    isPlaying = false;
    // Makes the next NextFrame call of a playing run start at frame 0. isPaused is not touched by
    // the rewind.
    prevFrame = -1;
    ResetSmoothMultipliers();
}

void PlayerPlaybackController::OnMapLoaded(Maps::MapLoadMode) {
    Player* p = player.Get();
    if (p && p->ControllerType == PlayerControllerType::Playback) GoToFirstFrameNow();
    // The map's time scale applies whichever controller drives the player.
    if (Maps::Map* map = Maps::Map::Loaded()) Engine::Time::SetTimeScale(map->TimeScale);
}

void PlayerPlaybackController::SwitchToRun(std::shared_ptr<Gameplay::RecordAsset> asset) {
    // This may release the old run, into which prevSlowMoEvent still points until
    // GoToFirstFrameNow clears it. Do not read that pointer in between.
    RecordAsset = std::move(asset);
    if (Slowmotion::IsExist()) Slowmotion::Instance()->ResetSlowMoNumber();
    prevFrame = -1;
    GoToFirstFrameNow();
    isQuestionShown = false;
    // Has to follow GoToFirstFrameNow, which clears the flag; while it is false NextFrame returns
    // null.
    isPlaying = true;
    if (Player* p = player.Get()) p->FetchFrame();
    // Raised last, so listeners find the new run rewound and already playing.
    RunSwitched.Raise(this, RecordAsset.get());
}

void PlayerPlaybackController::ConsiderEndQuestion() {
    // A negative prevFrame means no frame of this run has been returned yet, so its end cannot
    // have been reached.
    if (!RecordAsset || !RecordAsset->HasQuestionAtEnd || isQuestionShown || prevFrame < 0) return;
    if (time < RecordAsset->Duration()) return;
    questionObjects.clear();
    if (Maps::Map* map = Maps::Map::Loaded()) {
        std::vector<Maps::IMapObject*> objects;
        map->gameObject().GetComponentsInChildren(objects, true);
        for (const RecordAnswer& answer : RecordAsset->EndQuestion.Answers) {
            // An answer need not have an object in the map; an empty id is skipped. For the others
            // the first object with a matching Guid is taken.
            if (answer.ActiveObjectId.empty()) continue;
            for (Maps::IMapObject* o : objects)
                if (o->Guid() == answer.ActiveObjectId) {
                    // IMapObject is a separate interface, so a cast across to Component is needed
                    // to reach the game object.
                    if (auto* c = dynamic_cast<Engine::Component*>(o)) questionObjects.emplace_back(&c->gameObject());
                    break;
                }
        }
    }
    for (auto& o : questionObjects)
        if (o) o->SetActive(true);
    // Set before the event: a listener may answer right inside it, and SwitchToRun's reset of this
    // flag would otherwise be overwritten.
    isQuestionShown = true;
    QuestionAsked.Raise(this, &RecordAsset->EndQuestion);
}

void PlayerPlaybackController::AnswerQuestion(const RecordAnswer& answer) {
    for (auto& o : questionObjects)
        if (o) o->SetActive(false);
    questionObjects.clear();
    // The current run stays in place and isQuestionShown stays set, so the question is not asked a
    // second time.
    if (!answer.NextRecord) {
        Engine::Log::Error("asnwer.NextRecord == null");
        return;
    }
    // The pointer is passed by value, which keeps the next run alive even if the switch releases
    // the asset that holds `answer`.
    SwitchToRun(answer.NextRecord);
}

Branch* PlayerPlaybackController::ActiveBranch() const { return activeBranch.Get(); }

void PlayerPlaybackController::EnterBranch(Branch& branch) {
    if (!Branch::IsSupported()) return;
    activeBranch = &branch;
    // Holds the clock until CompleteBranch releases it, while GoToFrame steers to the branch's
    // start through activeBranch.
    isPaused = true;
    branch.CloseDoorIfNeeded();
    SetWeaponTrigger(player.Get(), WeaponTriggers::Hide);
    // The choice arrives later, so the callback holds a Ref and does nothing if the controller is
    // gone by then.
    Engine::Ref<PlayerPlaybackController> self(this);
    UI::UIBranch::Instance()->Show(&branch, [self](bool newRun) {
        if (self) self->CompleteBranch(newRun);
    });
}

void PlayerPlaybackController::CompleteBranch(bool newRun) {
    SetWeaponTrigger(player.Get(), WeaponTriggers::Show);
    if (newRun) {
        Branch* branch = activeBranch.Get();
        if (branch && branch->BranchAsset)
            SwitchToRun(branch->BranchAsset);
        else
            Engine::Log::Error("PlayerPlaybackController: the chosen branch has no run; the current run goes on");
    }
    // Cleared only after the switch, so the first placement of the new run still uses the branch's
    // start and look target.
    activeBranch = nullptr;
    isPaused = false;
}

bool PlayerPlaybackController::CanStartFromTap(const Engine::Finger& finger) const {
    // A character without a run stays where it was placed: no tap starts it.
    if (!IsActiveAndEnabled() || isPlaying || !RecordAsset) return false;
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    // Rejects a touch that began on the interface as well as a point that is over it now.
    // IsOverGui may be unset, hence the test before the call.
    if (finger.StartedOverGui || (input.IsOverGui && input.IsOverGui(finger.ScreenPosition))) return false;
    if (UI::UISkinOffer::IsBlockingInput() || !UI::UILoading::IsExist()) return false;
    const float hideStart = UI::UILoading::Instance()->PrevHideStartTime;
    // A value of 0 or less means the loading screen has not begun to hide. Real time is used, so
    // the time scale does not stretch the wait: a hide at 10.0 allows taps from 10.2.
    return hideStart > 0 && Engine::Time::realtimeSinceStartup() - hideStart >= TapDelayAfterLoading;
}

void PlayerPlaybackController::OnFingerDown(const Engine::Finger& finger) {
    if (CanStartFromTap(finger)) StartPlaying();
}

void PlayerPlaybackController::OnSlowMotionIn() {
    // Emptied before the checks, so a slow motion without a map does not aim at the enemies of the
    // last one.
    currentSlowMoEnemies.clear();
    Maps::Map* map = Maps::Map::Loaded();
    if (!map || !Slowmotion::IsExist()) return;
    const auto& ids = Slowmotion::Instance()->EnemiesIds();
    std::vector<Enemy*> enemies;
    map->gameObject().GetComponentsInChildren(enemies, false);
    for (Enemy* e : enemies)
        if (std::find(ids.begin(), ids.end(), e->Guid()) != ids.end()) currentSlowMoEnemies.emplace_back(e);
}

}  // namespace Classes::Impl::Gameplay
