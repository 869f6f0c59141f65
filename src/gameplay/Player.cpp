/*
 * Runs the player's character from one RecordFrame at a time, taken from a recorded run or created
 * blank for live control. Update fetches the frame and then settles room, death, weapon input and
 * idle effect; LateUpdate passes the frame to the active controller, carries out its events and
 * ends with the camera. deathStarted is the shared switch: while it is set, no frame is fetched
 * and events are dropped. An enemy's shot goes from StartDeath through the bullet's flight, with a
 * possible revive offer, to KillingHit or CancelDeath, while Die jumps straight to the hit.
 */
#include "gameplay/Player.h"

#include <algorithm>
#include <vector>

#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/CameraBobber.h"
#include "gameplay/CameraNoiseParams.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Explosion.h"
#include "gameplay/ExplosiveBarrel.h"
#include "gameplay/Game.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Usable.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponPickup.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "presentation/Room.h"
#include "services/Ads.h"
#include "services/sdk/RemoteConfig.h"
#include "services/Robo.h"
#include "ui/UIKickSwipe.h"
#include "ui/UIRevive.h"

namespace Classes::Impl::Gameplay {

// Each string is the name a visitor knows the field by, so data keyed by one of them stops
// matching if it is changed, even where the spelling is odd.
void Player::Visit(Engine::FieldVisitor& v) {
    v("WeaponLocalPosition", WeaponLocalPosition);
    v("HasStartWeapon", HasStartWeapon);
    v("SwitchWeaponInputEnabled", SwitchWeaponInputEnabled);
    v("CameraPivot", CameraPivot);
    v("CameraBobber", CameraBobber);
    v("VirtualCamera", VirtualCamera);
    v("WeaponAnchor", WeaponAnchor);
    v("CanDeath", CanDeath);
    v("DeathBulletFeedbacks", DeathBulletFeedbacks);
    v("DeathEnableFPSCamBulletDist", DeathEnableFPSCamBulletDist);
    v("DeathFallTween", DeathFallTween);
    v("DeathFallYGroundOffset", DeathFallYGroundOffset);
    v("ReviveMinDelay", ReviveMinDelay);
    v("ControllerType", ControllerType);
    v("PissingFX", PissingFX);
    v("PissingSfx", PissingSfx);
    v("PissingFinisedSfx", PissingFinisedSfx);
    v("PissingFinishDelay", PissingFinishDelay);
    v("IsScriptedPissing", IsScriptedPissing);
    v("MotorLayers", MotorLayers);
    v("Weapon", weapon);
}

const std::string& Player::Guid() const {
    static const std::string guid = PlayerGuid;
    return guid;
}

// ---- creation ---------------------------------------------------------------------------------

void Player::Awake() {
    // Kept for ResetDeath, which puts the pivot back here after the fall in KillingHit has lowered
    // it.
    if (Engine::Transform* pivot = CameraPivot.Get()) defaultCameraPivotPosition = pivot->localPosition();
    SetupControllers();
    if (Engine::KinematicCharacterMotor* motor = CharacterMotor()) motor->SetController(this);
    InitWeapon();
    Events::EnemyKill.Add(this, &Player::OnEnemyKill);
    Events::Fire.Add(this, &Player::OnFire);
    Events::MapWasLoaded.Add(this, &Player::OnMapWasLoaded);
}

void Player::OnDestroy() {
    Events::EnemyKill.Remove(this, &Player::OnEnemyKill);
    Events::Fire.Remove(this, &Player::OnFire);
    Events::MapWasLoaded.Remove(this, &Player::OnMapWasLoaded);
    // Ends the death fall if it is still running, since that tween is registered with this player
    // as its target.
    Engine::Runtime::Current().Tweens().Kill(this);
}

void Player::SetupControllers() {
    // Awake and OnMapLoaded both call this; whichever comes first does the work and the other
    // returns here.
    if (controllersSetUp) return;
    controllersSetUp = true;
    if (PlayerRealtimeController* r = RealtimeController()) r->SetupController(this);
    if (PlayerPlaybackController* p = PlaybackController()) p->SetupController(this);
}

void Player::InitWeapon() {
    if (!weapon) weapon = gameObject().GetComponentInChildren<Weapon>(true);
    PlayerPlaybackController* playback = PlaybackController();
    const RecordAsset* run = playback ? playback->RecordAsset.get() : nullptr;
    // Overwrites whatever value was loaded for the field: the run's timeline decides, and without
    // a run the character starts armed.
    HasStartWeapon = run ? run->Timeline.HasStartWeapon : true;
    if (!HasStartWeapon) {
        DestroyWeapon();
        return;
    }
    // A custom weapon set on the enclosing map wins over the stored type.
    Maps::Map* map = gameObject().GetComponentInParent<Maps::Map>();
    Weapon* custom = map ? map->CustomWeapon.Get() : nullptr;
    if (custom)
        SetWeapon(custom, true);
    else
        SetWeapon(StoredWeaponType(), true);
    Weapon* held = weapon.Get();
    if (!held) return;
    // Only a weapon that came from the stored type is marked as stored; one imposed by the map is
    // not.
    held->SetAsStoredWeaponOnStart = custom == nullptr;
    // Has to follow SetWeapon, which creates the weapon and sets its Show trigger.
    // HandleSlowMotionIn later brings a hidden weapon back into view.
    if (map && (map->StartPissing || map->StartWithHidedWeapon)) held->HideImmidiately();
}

// ---- controllers --------------------------------------------------------------------------------

PlayerController* Player::Controller() const {
    if (ControllerType == PlayerControllerType::Playback) return PlaybackController();
    return RealtimeController();
}

PlayerPlaybackController* Player::PlaybackController() const {
    // The result is cached, but as long as nothing has been found each call searches again.
    if (!playbackController) playbackController = gameObject().GetComponentInChildren<PlayerPlaybackController>(true);
    return playbackController.Get();
}

PlayerRealtimeController* Player::RealtimeController() const {
    if (!realtimeController) realtimeController = gameObject().GetComponentInChildren<PlayerRealtimeController>(true);
    return realtimeController.Get();
}

Engine::KinematicCharacterMotor* Player::CharacterMotor() const {
    return gameObject().GetComponent<Engine::KinematicCharacterMotor>();
}

// ---- every frame --------------------------------------------------------------------------------

void Player::Update() {
    // FetchFrame runs before UpdateDeath, so a death that begins in this pass still leaves a frame
    // behind; LateUpdate tests for that.
    UpdateMotor();
    FetchFrame();
    EnableActiveController();
    UpdateRoom();
    UpdateDeath();
    UpdateWeaponInput();
    UpdateIdleEffect();
}

void Player::LateUpdate() {
    const bool failed = Game::IsExist() && Game::Instance()->State() == GameState::Failed;
    // deathStarted is tested although FetchFrame clears the frame during death: UpdateDeath may
    // have started the death after the frame was fetched.
    if (currentFrame && !deathStarted && !failed)
        if (PlayerController* c = Controller()) c->ProcessFrame(*currentFrame);
    if (PlayerController* c = Controller()) ProcessEvents(c->GetEvents());
    UpdateCamera();
}

void Player::UpdateMotor() {
    // Physics moves the character only under live control. In playback the run drives it, and an
    // active motor or capsule would compete with the recorded movement.
    const bool simulate = ControllerType == PlayerControllerType::Realtime;
    if (Engine::KinematicCharacterMotor* motor = CharacterMotor()) motor->SetEnabled(simulate);
    if (auto* capsule = gameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(simulate);
}

void Player::FetchFrame() {
    if (deathStarted) {
        currentFrame.reset();
        return;
    }
    if (ControllerType == PlayerControllerType::Playback) {
        PlayerPlaybackController* playback = PlaybackController();
        const RecordFrame* next = playback ? playback->NextFrame() : nullptr;
        // The frame is copied, so currentFrame does not depend on the run staying loaded. At the
        // end of the run it becomes empty and LateUpdate has nothing to play.
        if (next)
            currentFrame = *next;
        else
            currentFrame.reset();
        return;
    }
    // Leaves the frame already held in place, number included.
    if (IsExecuting()) return;
    // Live frames are numbered only while recording; a frame the recorder's rate limit skips
    // still takes its number.
    const int previous = currentFrame ? currentFrame->Index : -1;
    const PlayerRealtimeController* realtime = RealtimeController();
    currentFrame = RecordFrame{};
    // While recording, a held frame numbered 7 is followed by 8. With no frame held, or one with a
    // negative number, previous is below zero and counting starts at 0.
    if (realtime && realtime->IsRecording()) currentFrame->Index = previous < 0 ? 0 : previous + 1;
}

void Player::EnableActiveController() {
    const bool playback = ControllerType == PlayerControllerType::Playback;
    if (PlayerPlaybackController* p = PlaybackController()) p->SetEnabled(playback);
    if (PlayerRealtimeController* r = RealtimeController()) r->SetEnabled(!playback);
}

// True once the level has been in the Finished state for longer than FinishedSettleTime. It counts
// real time, so a changed time scale neither shortens nor stretches the wait. UpdateWeaponInput
// uses it to put the weapon away and UpdateCamera to calm the bobbing.
bool Player::FinishedAWhileAgo() const {
    if (!Game::IsExist()) return false;
    const Game* game = Game::Instance();
    return game->State() == GameState::Finished &&
           Engine::Time::realtimeSinceStartup() - game->StateChangeTime() > FinishedSettleTime;
}

void Player::UpdateWeaponInput() {
    Weapon* held = weapon.Get();
    // The hide-state test stops the trigger from being set again on every later frame.
    if (held && !held->IsInHideState() && FinishedAWhileAgo()) held->SetTrigger(WeaponTriggers::Hide);
    const bool switchAllowed = AuthoringMode::IsActive() || SwitchWeaponInputEnabled;
    if (switchAllowed && Engine::Runtime::Current().GetInput().GetKeyDown(SwitchWeaponKey)) NextWeapon();
}

// ---- idle effect --------------------------------------------------------------------------------

bool Player::ShouldIdleEffectRun() const {
    // Comes before the scripted case on purpose: a weapon in view rules out the effect even then.
    if (Weapon* held = weapon.Get(); held && !held->IsInHideState()) return false;
    if (IsScriptedPissing) return true;
    if (pissingStopped) return false;
    // Without the level state machine the level has not started: before play.
    if (!Game::IsExist()) return true;
    const Game* game = Game::Instance();
    if (game->State() == GameState::BeforePlay) return true;
    // The effect runs on for a moment into play. With a PissingFinishDelay of 2 it still runs 1.9
    // real seconds after the state change and is due to end at 2.
    return game->State() == GameState::Playing &&
           Engine::Time::realtimeSinceStartup() - game->StateChangeTime() < PissingFinishDelay;
}

void Player::UpdateIdleEffect() {
    Maps::Map* map = Maps::Map::Loaded();
    // On a map without this opening both sounds are switched off on every update and the particles
    // are never started. With no map loaded the code goes on to the normal decision.
    if (map && !map->StartPissing) {
        if (Engine::AudioSource* loop = PissingSfx.Get()) loop->gameObject().SetActive(false);
        if (Engine::AudioSource* end = PissingFinisedSfx.Get()) end->gameObject().SetActive(false);
        return;
    }
    Engine::ParticleSystem* fx = PissingFX.Get();
    // The particle system's own playing flag serves as the memory of the effect, so with PissingFX
    // set, the start and end steps run on a change and not on every frame.
    const bool emitting = fx && fx->isPlaying();
    const bool run = ShouldIdleEffectRun();
    if (run && !emitting)
        StartIdleEffect();
    else if (!run && emitting)
        EndIdleEffect();
}

void Player::StartIdleEffect() {
    if (Engine::ParticleSystem* fx = PissingFX.Get()) {
        fx->gameObject().SetActive(true);
        fx->Play();
    }
    if (Engine::AudioSource* loop = PissingSfx.Get()) {
        loop->gameObject().SetActive(true);
        // A loop that is already sounding is left alone, as playing it again would restart it
        // audibly.
        if (!loop->isPlaying()) loop->Play();
    }
    if (Engine::AudioSource* end = PissingFinisedSfx.Get()) end->gameObject().SetActive(false);
}

void Player::EndIdleEffect() {
    if (Engine::AudioSource* loop = PissingSfx.Get()) loop->Stop();
    if (Engine::ParticleSystem* fx = PissingFX.Get()) {
        std::vector<Engine::ParticleSystem*> systems;
        fx->gameObject().GetComponentsInChildren(systems, true);
        // Covers the whole tree under the effect. Clearing as well as stopping removes the
        // particles already in the air, so nothing lingers when play begins.
        for (Engine::ParticleSystem* system : systems) {
            system->Stop();
            system->Clear();
        }
    }
    if (Engine::AudioSource* end = PissingFinisedSfx.Get()) {
        end->gameObject().SetActive(true);
        end->Play();
    }
}

// ---- events -------------------------------------------------------------------------------------

void Player::ProcessEvents(std::span<const RecordEvent> events) {
    // Events that arrive during death are dropped, not saved for after a revive.
    if (events.empty() || deathStarted) return;
    for (const RecordEvent& e : events) {
        switch (e.Type) {
            case RecordEventType::SlowMotionIn:
                HandleSlowMotionIn(e);
                break;
            case RecordEventType::SlowMotionOut:
                HandleSlowMotionOut();
                break;
            case RecordEventType::Kick:
                HandleKick(e);
                break;
            case RecordEventType::WeaponTrigger:
                // The trigger is the event's single integer; an event with any other number of
                // values is ignored.
                if (Weapon* held = weapon.Get(); held && e.DataCount() == 1) held->SetTrigger(e.DataIntAt(0, 0));
                break;
            case RecordEventType::WeaponPickup:
                PickUpWeapon(static_cast<WeaponType>(e.DataIntAt(0, 0)));
                break;
            case RecordEventType::UseObject:
                // The payload identifies the object within the loaded map. If nothing matches, the
                // event passes without effect.
                if (Usable* usable = Usable::FindInLoadedMap(e.Payload())) usable->Use(&gameObject());
                break;
            // These need no action here. They are listed instead of caught by a default label, so
            // a compiler with switch warnings on points to this place when a new type is added.
            case RecordEventType::None:
            case RecordEventType::EnemyTrigger:
            case RecordEventType::ImpulseAdded:
            case RecordEventType::ImpulseGrounded:
                break;
        }
    }
}

// Starts slow motion and makes sure a weapon is up for it: a hidden one is shown, a visible one is
// left alone, and empty hands receive the stored type. An event that arrives while slow motion is
// running changes nothing, weapon included.
void Player::HandleSlowMotionIn(const RecordEvent& e) {
    Slowmotion* slowmotion = Slowmotion::Instance();
    if (slowmotion->IsInSlowmo()) return;
    slowmotion->In(e.DataIntAt(0, -1), e.Payload(), false);
    if (Weapon* held = weapon.Get()) {
        if (held->IsInHideState()) held->SetTrigger(WeaponTriggers::Show);
        return;
    }
    SetWeapon(StoredWeaponType(), false);
    // Asked for again because SetWeapon leaves the hands empty when there is no template for the
    // type.
    if (Weapon* given = weapon.Get()) given->SetTrigger(WeaponTriggers::Show);
}

// In playback, a slow motion with a kill target does not end by this event: with a target of 3 the
// call does nothing, with 0 it ends the effect. Under live control the event ends it whatever the
// target.
void Player::HandleSlowMotionOut() {
    if (!Slowmotion::IsExist()) return;
    Slowmotion* slowmotion = Slowmotion::Instance();
    if (slowmotion->IsInSlowmo() &&
        (slowmotion->TargetKills() <= 0 || ControllerType == PlayerControllerType::Realtime))
        slowmotion->Out(false);
}

// Kicks at once or pauses the run until the player swipes. The payload picks the door's baked
// motion out of the run; under live control, or with an empty payload, there is none and the kick
// gets null.
void Player::HandleKick(const RecordEvent& e) {
    const DoorBakedMotion* motion = nullptr;
    PlayerPlaybackController* playback = PlaybackController();
    std::shared_ptr<RecordAsset> run;
    if (ControllerType == PlayerControllerType::Playback && playback && playback->RecordAsset && !e.Payload().empty()) {
        run = playback->RecordAsset;
        motion = run->Timeline.FindDoorMotion(e.Payload());
    }
    // SwipeAlways overrules every reason to kick at once. Without it the prompt appears only if
    // the test-lab driver is off, a baked motion was found and the remote variant is something
    // other than "dflt".
    const bool swipeAlways = UI::UIKickSwipe::IsExist() && UI::UIKickSwipe::Instance()->SwipeAlways;
    // The test-lab driver cannot swipe: it always kicks at once.
    const bool kickNow = !swipeAlways && (SDK::Robo::IsEnabled() || !motion ||
                                          SDK::RemoteConfig::GetString(KickVariantKey, "dflt") == "dflt");
    // The prompt works by pausing the run, so without a playback controller the kick happens at
    // once even under SwipeAlways.
    if (kickNow || !playback) {
        Kick(motion);
        return;
    }
    playback->PausePlaying();
    // The callback may run much later, after a map change for example, so it holds references it
    // can test instead of raw pointers.
    Engine::Ref<Player> self(this);
    Engine::Ref<PlayerPlaybackController> paused(playback);
    // The run is held so that the motion inside it outlives a switch of runs during the prompt.
    UI::UIKickSwipe::Instance()->Show([self, paused, run, motion] {
        // The two are tested separately: the run resumes even if the player is gone, and the other
        // way round.
        if (PlayerPlaybackController* p = paused.Get()) p->ResumePlaying();
        if (Player* player = self.Get()) player->Kick(motion);
    });
}

// Marks the pickups in reach as empty and takes the weapon from the event's type, not from a
// pickup. A replay therefore arms the player even if no pickup is found, only without the haptic
// pulse. Playback searches with a radius factor of 4 instead of 1, which leaves room for a
// position that differs a little from the recording.
void Player::PickUpWeapon(WeaponType type) {
    const float radiusFactor = ControllerType == PlayerControllerType::Playback ? 4.0f : 1.0f;
    const std::vector<Engine::Collider*> around = WeaponPickup::Overlap(transform().position(), radiusFactor);
    if (!around.empty())
        if (Engine::IHaptics* haptics = Engine::Haptics::Current()) haptics->Pulse(PickupPulseTime, PickupPulseStrength);
    for (Engine::Collider* c : around)
        if (WeaponPickup* pickup = c->gameObject().GetComponentInParent<WeaponPickup>()) pickup->SetHasWeapon(false);
    SetWeapon(type, true);
}

void Player::Kick(const DoorBakedMotion* motion) {
    if (PlayerKick* kick = gameObject().GetComponentInChildren<PlayerKick>(true)) kick->DoKick(motion);
}

// ---- weapons ------------------------------------------------------------------------------------

Weapon* Player::GetWeapon() const { return weapon.Get(); }

WeaponType Player::StoredWeaponType() { return Weapon::StoredWeaponType(); }

void Player::SetWeapon(WeaponType type, bool playShowAnimation) {
    Weapon* weaponTemplate = World::IsExist() ? World::Instance()->GetWeaponTemplate(type) : nullptr;
    // Without templates the weapon the character was made with stays in its hands.
    if (!weaponTemplate) {
        if (Weapon* held = weapon.Get(); held && playShowAnimation) held->SetTrigger(WeaponTriggers::Show);
        return;
    }
    SetWeapon(weaponTemplate, playShowAnimation);
}

void Player::SetWeapon(Weapon* weaponTemplate, bool playShowAnimation) {
    // Tested before the old weapon is destroyed, so a null template leaves the hands as they were.
    if (!weaponTemplate) return;
    DestroyWeapon();
    Engine::Transform* parent = WeaponAnchor ? WeaponAnchor.Get() : &transform();
    Engine::GameObject* copy = Engine::Instantiate(weaponTemplate->gameObject(), parent);
    // Lets a template that is kept inactive still yield a visible weapon.
    copy->SetActive(true);
    weapon = copy->GetComponent<Weapon>();
    // Set after parenting, so the offset is relative to the anchor, or to the character itself if
    // no anchor is assigned.
    copy->transform().SetLocalPositionAndRotation(WeaponLocalPosition, Engine::QuatIdentity());
    copy->transform().SetLocalScale(Engine::Vec3::One);
    Engine::Ref<Player> self(this);
    Core::GameScheduler::ScheduleInNextFrame(
        [self] {
            // Looks up the weapon when the callback runs, not when it was scheduled. After a quick
            // swap it therefore treats the weapon now in hand, and it does nothing if the player
            // or weapon is gone.
            Player* player = self.Get();
            Weapon* held = player ? player->weapon.Get() : nullptr;
            if (held) held->SetHandsCustomMaterialIfNeeded(Maps::Map::Loaded() ? Maps::Map::Loaded()->CustomHands : nullptr);
        },
        2);
    if (playShowAnimation)
        if (Weapon* held = weapon.Get()) held->SetTrigger(WeaponTriggers::Show);
}

// Steps through the world's templates in order, starting from the first one of the held type. With
// three templates, holding the one at index 1 gives index 2. Holding the last one, having an empty
// slot next, or having no weapon or world falls back to Shotgun.
void Player::NextWeapon() {
    WeaponType next = WeaponType::Shotgun;
    if (Weapon* held = weapon.Get(); held && World::IsExist()) {
        const auto& templates = World::Instance()->WeaponTemplates;
        for (size_t i = 0; i < templates.size(); ++i) {
            if (!templates[i] || templates[i]->Type != held->Type) continue;
            if (i + 1 < templates.size() && templates[i + 1]) next = templates[i + 1]->Type;
            break;
        }
    }
    SetWeapon(next, true);
}

void Player::DestroyWeapon() {
    if (Weapon* held = weapon.Get()) Engine::Destroy(&held->gameObject());
    // Cleared at once, so no later step treats the weapon being destroyed as still held.
    weapon.Reset();
}

// ---- camera -------------------------------------------------------------------------------------

CameraBobberParams Player::ResetBobberParams() {
    CameraBobberParams reset;
    reset.speed = 0;
    reset.amount = {0, 0};
    return reset;
}

void Player::UpdateCamera() {
    if (!bobberParams) bobberParams = ResetBobberParams();
    if (FinishedAWhileAgo())
        bobberParams->SmoothDamp(ResetBobberParams());
    else if (currentFrame)
        bobberParams->SmoothDamp(currentFrame->BobberParams);
    PlayerPlaybackController* playback = PlaybackController();
    // A hard cut that overrides the smoothing above: during death or a pause the view must stand
    // still, and bobbing builds up from rest afterwards. The settled finish, in contrast, eases
    // out gradually.
    if (deathStarted || (playback && playback->IsPaused())) bobberParams = ResetBobberParams();
    if (Gameplay::CameraBobber* bobber = CameraBobber.Get()) bobber->BobberParams = *bobberParams;
    UpdateNoise();
}

// Moves the camera noise towards the targets given by SetCameraNoiseParams. Those calls change
// only the targets, so a jump in the wanted values still reaches the camera gradually.
void Player::UpdateNoise() {
    Engine::VirtualCamera* camera = VirtualCamera.Get();
    if (!camera) return;
    const float dt = Engine::Time::deltaTime();
    const float amp = Engine::Mathf::SmoothDamp(camera->Noise.AmplitudeGain, targetNoiseAmp, noiseAmpVelocity,
                                                NoiseSmoothTime, dt);
    const float freq = Engine::Mathf::SmoothDamp(camera->Noise.FrequencyGain, targetNoiseFreq, noiseFreqVelocity,
                                                 NoiseSmoothTime, dt);
    Engine::CameraShaker* shaker = camera->gameObject().GetComponent<Engine::CameraShaker>();
    // A running shake has the gains to itself; writing them here would cut it short or flatten it.
    if (shaker && shaker->IsShaking()) return;
    camera->Noise.AmplitudeGain = amp;
    camera->Noise.FrequencyGain = freq;
    if (shaker) {
        // Kept equal to the gains, so the shaker's idle level matches the current noise and not an
        // older one.
        shaker->IdleAmplitude = amp;
        shaker->IdleFrequency = freq;
    }
}

void Player::SetCameraNoiseParams(const CameraNoiseParams& noise) {
    targetNoiseAmp = noise.AmplitudeGain;
    targetNoiseFreq = noise.FrequencyGain;
}

// Finds the floor under the character for UpdateRoom and KillingHit. The returned hit means
// something only if hasHit comes back true.
Engine::RaycastHit Player::GroundRaycast(bool& hasHit) const {
    // Looked up per probe: the layer names are project settings that tests rename and reset.
    const int mask = Engine::LayerMask::GetMask({"Buildings", "Door"});
    Engine::RaycastHit hit;
    // Starts above the character's origin, since a sphere cast can miss a surface it already
    // touches at its starting point.
    hasHit = Engine::Physics::SphereCast(transform().position() + Engine::Vector3(0, GroundProbeHeight, 0),
                                         GroundProbeRadius, Engine::Vec3::Down, hit, GroundProbeDistance, mask);
    return hit;
}

Presentation::Room* Player::CurrentRoom() const { return currentRoom.Get(); }

void Player::UpdateRoom() {
    bool hasHit = false;
    const Engine::RaycastHit hit = GroundRaycast(hasHit);
    // A miss keeps the last known room, so a gap in the floor does not clear it. A hit on
    // something that belongs to no room does.
    if (!hasHit) return;
    currentRoom = hit.collider ? hit.collider->gameObject().GetComponentInParent<Presentation::Room>() : nullptr;
}

// ---- motor --------------------------------------------------------------------------------------

void Player::UpdateRotation(Engine::Quaternion& rotation, float deltaTime) {
    // A null frame tells the controller that there is nothing to follow, as during death or after
    // the end of a run.
    if (PlayerController* c = Controller()) c->UpdateRotation(rotation, deltaTime, currentFrame ? &*currentFrame : nullptr);
}

void Player::UpdateVelocity(Engine::Vector3& velocity, float deltaTime) {
    if (PlayerController* c = Controller()) c->UpdateVelocity(velocity, deltaTime, currentFrame ? &*currentFrame : nullptr);
}

bool Player::IsColliderValidForCollisions(Engine::Collider& collider) {
    // Under live control a kicked door no longer blocks the way, whatever its layer. The search
    // goes up through the parents, so a collider on a part of the door counts too.
    if (ControllerType == PlayerControllerType::Realtime)
        if (Door* door = collider.gameObject().GetComponentInParent<Door>(); door && door->IsKicked()) return false;
    const int layer = collider.gameObject().Layer();
    // MotorLayers holds one bit per layer. With a value of 9, bits 0 and 3 are set: layer 3 gives
    // 9 >> 3 = 1 and collides, layer 1 gives 4, whose lowest bit is 0, and does not. The range
    // test comes first because shifting by a negative amount or by 32 and more is undefined.
    return layer >= 0 && layer < 32 && ((MotorLayers >> layer) & 1);
}

// ---- death --------------------------------------------------------------------------------------

Enemy* Player::Killer() const { return killer.Get(); }

void Player::UpdateDeath() {
    if (!CanDeath) return;
    if (!deathStarted) {
        const std::vector<Enemy*> enemies = Enemy::Instances();
        // The first enemy able to kill takes the shot, and the return keeps a second one from
        // starting another death.
        for (Enemy* enemy : enemies)
            if (enemy->CanKillPlayer()) {
                StartDeath(*enemy);
                return;
            }
        return;
    }
    if (Enemy* k = killer.Get()) FollowKillBullet(*k);
}

void Player::StartDeath(Enemy& enemy) {
    isReviveRefused = false;
    // Asked once per death, so whether a revive can be offered does not change while the bullet is
    // in flight.
    canRevive = SDK::Ads::HasRewardedVideo();
    enemy.KillPlayer();
    deathStarted = true;
    deathFPSCameraEnabled = false;
    deathBulletHit = false;
    deathStartTime = Engine::Time::realtimeSinceStartup();
    if (Slowmotion::IsExist()) Engine::Time::SetTimeScale(Slowmotion::Instance()->SlowMotionTimeScale);
    if (Engine::VirtualCamera* camera = VirtualCamera.Get()) {
        // Must be read before LookAt turns the camera to the bullet; CancelDeath restores this
        // direction.
        deathStartCamDir = camera->transform().forward();
        if (Engine::GameObject* bullet = enemy.KillBullet.Get()) camera->transform().LookAt(bullet->transform().position());
        camera->gameObject().SetActive(false);
    }
    killer = &enemy;
    Events::OnPlayerWillDeath();
}

// Follows the shot in stages: the outside view, the player's own camera once the bullet is near,
// then the hit. The camera switch returns early, so the hit is tested on a later update at the
// soonest.
void Player::FollowKillBullet(Enemy& enemy) {
    if (!enemy.IsKillBulletMovementStarted()) return;
    if (ShouldOfferRevive(enemy)) OfferRevive(enemy);
    Engine::GameObject* bullet = enemy.KillBullet.Get();
    if (!deathFPSCameraEnabled) {
        Engine::VirtualCamera* camera = VirtualCamera.Get();
        if (!camera || !bullet) return;
        // As long as a revive may still be accepted the view stays outside. Once it is refused or
        // was never possible, distance decides: with a limit of 3, a bullet at 3 still waits and
        // one at 2.9 switches the camera.
        const bool offerOpen = canRevive && !isReviveRefused;
        if (offerOpen ||
            Engine::Vec::Distance(camera->transform().position(), bullet->transform().position()) >=
                DeathEnableFPSCamBulletDist)
            return;
        if (Engine::VirtualCamera* killCamera = enemy.KillCamera.Get()) killCamera->gameObject().SetActive(false);
        camera->gameObject().SetActive(true);
        deathFPSCameraEnabled = true;
        return;
    }
    // A bullet that is inactive or gone counts as arrived. A paused one never does, because the
    // player may still be answering the offer.
    if (deathBulletHit || (bullet && bullet->activeSelf()) || enemy.IsKillBulletPaused()) return;
    KillingHit();
}

// Checked on every update of the flight, yet the offer opens once: afterwards the paused bullet,
// or the refusal, makes this false. The delay is real time, so with a ReviveMinDelay of 1 slow
// motion does not postpone it.
bool Player::ShouldOfferRevive(const Enemy& enemy) const {
    return !deathBulletHit && !enemy.IsKillBulletPaused() && enemy.CanPauseKillBullet() && canRevive &&
           !isReviveRefused &&
           Engine::Time::realtimeSinceStartup() - enemy.KillBulletMovementStartTime() > ReviveMinDelay;
}

void Player::OfferRevive(Enemy& enemy) {
    // Without the revive screen there is nobody to accept: the offer counts as declined.
    if (!UI::UIRevive::IsExist()) {
        isReviveRefused = true;
        return;
    }
    // Run and bullet both stand still until the answer arrives in OnReviveAnswer.
    if (PlayerPlaybackController* playback = PlaybackController()) playback->PausePlaying();
    enemy.PauseKillBullet();
    Engine::Ref<Player> self(this);
    UI::UIRevive::Instance()->ShowPlayerDeathRevive([self](bool revived) {
        if (Player* p = self.Get()) p->OnReviveAnswer(revived);
    });
}

void Player::OnReviveAnswer(bool revived) {
    // Turns away an answer that comes too late, either after a map load has reset the death or
    // after the hit has landed.
    if (!deathStarted || deathBulletHit) return;
    if (revived) {
        CancelDeath();
        return;
    }
    // Only the bullet moves on. The run stays paused, because the death now takes its course.
    isReviveRefused = true;
    if (Enemy* k = killer.Get()) k->ResumeKillBullet();
}

void Player::CancelDeath() {
    Engine::VirtualCamera* camera = VirtualCamera.Get();
    // Undoes the turn towards the bullet while the camera is still off, or the view would jump
    // after it comes on.
    if (camera) camera->transform().SetRotation(Engine::Rotation::LookRotation(deathStartCamDir));
    killer.Reset();
    if (Slowmotion::IsExist()) Slowmotion::Instance()->Out(true);
    deathStarted = deathFPSCameraEnabled = deathBulletHit = false;
    if (camera) camera->gameObject().SetActive(true);
    if (PlayerPlaybackController* playback = PlaybackController()) playback->ResumePlaying();
    const std::vector<Enemy*> enemies = Enemy::Instances();
    // Clears away the enemies already in action, so they do not shoot the revived player at once.
    // Hostages are spared. The list is a copy that can name enemies destroyed during the loop,
    // hence the test for being alive before each is used.
    for (Enemy* enemy : enemies)
        if (Engine::IsAlive(enemy) && !enemy->IsDead() && !enemy->IsHostage && enemy->IsActionStarted())
            enemy->PlayerKillCanceledDie();
}

// Kills the player without a bullet flight or revive offer, setting the state that the flight
// would have reached. It has no effect under live control, and it does not ask CanDeath, which
// governs only the enemies' shots in UpdateDeath.
void Player::Die(Enemy* killerEnemy) {
    // A second cause of death after the killing hit would fail the level twice.
    if (ControllerType == PlayerControllerType::Realtime || deathBulletHit) return;
    killer = killerEnemy;
    if (Engine::VirtualCamera* camera = VirtualCamera.Get()) camera->gameObject().SetActive(true);
    deathStarted = true;
    deathFPSCameraEnabled = true;
    deathStartTime = Engine::Time::realtimeSinceStartup();
    Events::OnPlayerWillDeath();
    KillingHit();
}

void Player::KillingHit() {
    bool hasHit = false;
    const Engine::RaycastHit hit = GroundRaycast(hasHit);
    // Without ground under the probe the character's own height stands in for the floor.
    const float floor = hasHit ? hit.point.y : transform().position().y;
    // Set ahead of the calls below, so that a second Die or a late revive answer triggered by one
    // of them is turned away.
    deathBulletHit = true;
    Engine::Time::SetTimeScale(1);
    if (Slowmotion::IsExist()) Slowmotion::Instance()->Out(true);
    Enemy::RevertCameraBrainKillCameraSettings();
    Enemy::EveryoneDance();
    if (Engine::FeedbackPlayer* feedbacks = DeathBulletFeedbacks.Get()) feedbacks->Play();
    DestroyWeapon();
    if (Engine::Transform* pivot = CameraPivot.Get()) {
        Engine::Ref<Engine::Transform> p(pivot);
        // With the floor at height 2 and an offset of 0.3 the pivot comes to rest at 2.3.
        const float goal = floor + DeathFallYGroundOffset;
        // Registering the tween with this player as target is what lets ResetDeath and OnDestroy
        // stop it. The pivot is held by a reference that can be tested, as it may disappear during
        // the fall.
        Engine::Runtime::Current()
            .Tweens()
            .To([p] { return p ? p->position().y : 0.0f; },
                [p](float y) {
                    if (!p) return;
                    // Only the height is animated; the other two coordinates are read afresh, so
                    // sideways movement during the fall is kept.
                    Engine::Vector3 at = p->position();
                    p->SetPosition({at.x, y, at.z});
                },
                goal, DeathFallTween.Time)
            .SetEase(DeathFallTween.Ease)
            .SetTarget(this);
    }
    Events::OnPlayerDeath();
}

void Player::ResetDeath() {
    killer.Reset();
    canRevive = isReviveRefused = false;
    deathStarted = deathFPSCameraEnabled = deathBulletHit = false;
    // Has to precede the pivot's return, or a fall still running would drag it down again on its
    // next step.
    Engine::Runtime::Current().Tweens().Kill(this);
    if (Engine::Transform* pivot = CameraPivot.Get()) pivot->SetLocalPosition(defaultCameraPivotPosition);
    if (Engine::VirtualCamera* camera = VirtualCamera.Get())
        camera->transform().SetLocalPositionAndRotation(Engine::Vec3::Zero, Engine::QuatIdentity());
}

// ---- map and statistics -------------------------------------------------------------------------

void Player::OnMapLoaded(Maps::MapLoadMode loadMode) {
    ResetDeath();
    // Drops the frame of the previous map, which must not be played on the new one. It also makes
    // the numbering of live frames start again at 0.
    currentFrame.reset();
    SetupControllers();
    if (PlayerRealtimeController* r = RealtimeController()) r->OnMapLoaded(loadMode);
    if (PlayerPlaybackController* p = PlaybackController()) p->OnMapLoaded(loadMode);
    bobberParams = ResetBobberParams();
    // Gives the new map's room straight away instead of on the next update.
    UpdateRoom();
}

void Player::OnMapWasLoaded() {
    // Only the kill counts start over here; the shot counts are left as they are.
    headshotsCount = 0;
    killCount = 0;
}

void Player::OnEnemyKill(Enemy* enemy) {
    if (!enemy) return;
    ++killCount;
    if (enemy->IsHeadshotKill()) ++headshotsCount;
    // Every death of an enemy is counted above, but the event is raised only if a weapon or an
    // explosion caused it.
    if (dynamic_cast<Weapon*>(enemy->HitSource()) || Explosion::IsExplosion(enemy->HitSource()))
        Events::OnPlayerKilledEnemy(enemy);
}

void Player::OnFire(Weapon*, const std::vector<IWeaponHitReceiver*>& receivers) {
    ++fireCount;
    // A shot adds at most one hit however many targets it strikes: three enemies struck by one
    // blast raise both counters by 1. Barrels count as targets too, other receivers do not.
    if (std::any_of(receivers.begin(), receivers.end(),
                    [](IWeaponHitReceiver* r) {
                        return dynamic_cast<Enemy*>(r) != nullptr || dynamic_cast<ExplosiveBarrel*>(r) != nullptr;
                    }))
        ++fireHitsCount;
}

}  // namespace Classes::Impl::Gameplay
