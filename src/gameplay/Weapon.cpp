/*
 * Runs a weapon from touch to hit. A finger goes through CanFire and a sphere cast to a list of
 * hits sorted by distance; Fire then turns the weapon, plays the effects and gives the visible
 * hits to ResolveHits, which lets receivers react. A burst weapon only arms itself on touch and
 * fires from Update. prevFireTime links the parts: it spaces the shots and decides how long the
 * weapon keeps pointing at the last one. Other methods drive the show and hide animations, the
 * stored skin and the burning hands.
 */
#include "gameplay/Weapon.h"

#include <algorithm>
#include <limits>

#include "core/CrossSessionValue.h"
#include "core/GameScheduler.h"
#include "engine/Clock.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Instantiate.h"
#include "engine/KeyValueStore.h"
#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Ray.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/EffectLifetime.h"
#include "gameplay/Events.h"
#include "gameplay/ExplosiveBarrel.h"
#include "gameplay/Game.h"
#include "gameplay/IWeaponArrowInjectable.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/InterfaceLookup.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/WeaponArrow.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"
#include "gameplay/World.h"
#include "presentation/BulletImpacts.h"
#include "presentation/MeshFireEffect.h"
#include "presentation/Performance.h"
#include "services/Robo.h"
#include "ui/UIKickSwipe.h"
#include "ui/UIKillText.h"
#include "ui/shop/UIShop.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {
namespace {
bool SlowmoRunningOrLeaving() { return Slowmotion::HasInstance() && Slowmotion::Instance()->IsInOrLeavingSlowMo(); }
bool SlowmoRunning() { return Slowmotion::HasInstance() && Slowmotion::Instance()->IsInSlowmo(); }

bool GameAcceptsFire() {
    if (!Game::IsExist()) return false;
    const Game& game = *Game::Instance();
    return game.State() == GameState::Playing &&
           Engine::Time::realtimeSinceStartup() - game.StateChangeTime() > Weapon::PlayingFireDelay;
}

bool KickPromptHolds() {
    if (!UI::UIKickSwipe::IsExist()) return false;
    const UI::UIKickSwipe& prompt = *UI::UIKickSwipe::Instance();
    return prompt.IsShown() || prompt.IsSwipeStarted();
}

bool HitsLayer(const Engine::RaycastHit& hit, int mask) {
    return hit.collider && (mask & (1 << hit.collider->gameObject().Layer())) != 0;
}

/// Piecewise-linear through the keys, held beyond the ends.
float Evaluate(const std::vector<Engine::Vector2>& keys, float x) {
    // No keys give a factor of 1. With keys (0.2, 3) and (1, 1), x = 0.6 lies halfway between
    // them, so the result is 2; x = 0.1 gives 3 and x = 5 gives 1. The keys must be sorted by x,
    // since the first one at or above x ends the search.
    if (keys.empty()) return 1;
    if (x <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (x <= keys[i].x) {
            const Engine::Vector2 a = keys[i - 1], b = keys[i];
            return b.x > a.x ? Engine::Mathf::Lerp(a.y, b.y, (x - a.x) / (b.x - a.x)) : b.y;
        }
    return keys.back().y;
}
}  // namespace

void Weapon::Visit(Engine::FieldVisitor& v) {
    v("Type", Type);
    v("ShopItem", ShopItem);
    v("Icon", Icon);
    v("UnlockLevelLow", UnlockLevelLow);
    v("UnlockLevelHigh", UnlockLevelHigh);
    v("SetAsStoredWeaponOnStart", SetAsStoredWeaponOnStart);
    v("DefaultShowSpeed", DefaultShowSpeed);
    v("SlowMoShowSpeed", SlowMoShowSpeed);
    v("ShootMode", ShootMode);
    v("ArrowTemplate", ArrowTemplate);
    v("DefaultRotationSmooth", DefaultRotationSmooth);
    v("SlowMoRotationSmooth", SlowMoRotationSmooth);
    v("FireFeedbacks", FireFeedbacks);
    v("FireDamage", FireDamage);
    v("FireInterval", FireInterval);
    v("FireThickness", FireThickness);
    v("FireThicknessSecondAttempt", FireThicknessSecondAttempt);
    v("FireMuzzleAnchor", FireMuzzleAnchor);
    v("HandsRenderer", HandsRenderer);
    v("FireMuzzleTemplate", FireMuzzleTemplate);
    v("FireMuzzleLifetime", FireMuzzleLifetime);
    v("FireLayerMask", FireLayerMask);
    v("FireBlockingLayerMask", FireBlockingLayerMask);
    v("FireSound", FireSound);
    v("RandomFireSounds", RandomFireSounds);
    v("RandomFireSoundsList", RandomFireSoundsList);
    v("ShowSound", ShowSound);
    v("FireSoundPitchMlp", FireSoundPitchMlp);
    v("FireSoundVolume", FireSoundVolume);
    v("FireAnimSpeed", FireAnimSpeed);
    v("FireFirstHitSoundVolumeMlp", FireFirstHitSoundVolumeMlp);
    v("FireNextHitsSoundVolumeMlp", FireNextHitsSoundVolumeMlp);
    v("FireAnimSpeedMlpByTimeScale", FireAnimSpeedMlpByTimeScale);
    v("IsBurstFire", IsBurstFire);
    v("CanFireAnyTime", CanFireAnyTime);
    v("CasingAnchor", CasingAnchor);
    v("CasingTemplate", CasingTemplate);
    v("CasingForceDirection", CasingForceDirection);
    v("CasingForce", CasingForce);
    v("CasingForceMode", CasingForceMode);
    v("CasingLifetime", CasingLifetime);
    v("CasingDelay", CasingDelay);
    v("BurnFXMinHeadshots", BurnFXMinHeadshots);
    v("BurnableDetails", BurnableDetails);
    v("Skins", Skins);
}

void Weapon::Awake() {
    // The first renderer's material stands for all the hands: SetHandsCustomMaterialIfNeeded puts
    // it on each of them when given null. It is read here because Start applies a skin, which may
    // replace it.
    if (!HandsRenderer.empty() && HandsRenderer.front()) defaultHandsMaterial = HandsRenderer.front()->SharedMaterial;
    auto& input = Engine::Runtime::Current().GetInput();
    input.OnFingerDown.Add(this, &Weapon::OnFingerDown);
    input.OnFingerUp.Add(this, &Weapon::OnFingerUp);
}

void Weapon::SetHandsCustomMaterialIfNeeded(std::shared_ptr<Engine::Material> material) {
    for (const auto& hands : HandsRenderer)
        if (Engine::MeshRenderer* r = hands.Get()) r->SharedMaterial = material ? material : defaultHandsMaterial;
}

void Weapon::OnDestroy() {
    auto& input = Engine::Runtime::Current().GetInput();
    input.OnFingerDown.Remove(this, &Weapon::OnFingerDown);
    input.OnFingerUp.Remove(this, &Weapon::OnFingerUp);
}

void Weapon::Start() {
    if (SetAsStoredWeaponOnStart) SetStoredWeaponType(Type);
    if (!cameraTransform && Player::IsExist())
        if (Engine::VirtualCamera* camera = Player::Instance()->VirtualCamera.Get())
            cameraTransform = &camera->transform();
    ApplySkin();
}

void Weapon::Update() {
    if (Engine::Animator* animator = Controller())
        animator->SetFloat("FireSpeed", FireAnimSpeed * CurrentFireAnimSpeedMlp());
    UpdateBurning();
    UpdateBurst();
}

void Weapon::LateUpdate() { UpdateOrientation(); }

// ---- firing -------------------------------------------------------------------------------------

bool Weapon::CanFire() const {
    // The leaving phase of slow motion counts too. In slow motion the hide state does not prevent
    // a shot, and weapons without CanFireAnyTime can fire; outside it both conditions apply.
    const bool slowmo = SlowmoRunningOrLeaving();
    if (!slowmo && IsInHideState()) return false;
    if (isInspecting || !GameAcceptsFire()) return false;
    if (Player::IsExist() && Player::Instance()->IsDeathStarted()) return false;
    if (!slowmo && !CanFireAnyTime) return false;
    // Measured in real time, so slow motion does not stretch the interval. The limit itself is
    // still refused: with FireInterval 0.5 and a shot at 10, a touch at 10.5 fails and one at 10.6
    // passes.
    if (Engine::Time::realtimeSinceStartup() - prevFireTime <= FireInterval) return false;
    return !KickPromptHolds();
}

void Weapon::OnFingerDown(const Engine::Finger& finger) {
    Events::OnFireInput(this, finger);
    if (IsBurstFire) {
        isShootingBurst = true;
        burstShotCount = 0;
        return;
    }
    FireAt(finger);
}

// Lifting any finger ends the burst, even while another is still held.
void Weapon::OnFingerUp(const Engine::Finger&) { isShootingBurst = false; }

/// The held fingers of a burst: each frame after the one it touched down in, a finger fires
/// when the gate allows.
void Weapon::UpdateBurst() {
    if (!isShootingBurst) return;
    for (const Engine::Finger& finger : Engine::Runtime::Current().GetInput().Fingers()) {
        if (!finger.Set || finger.Down) continue;
        // Outside slow motion a weapon that needs it is disarmed. CanFire refuses the cast below
        // as well, and a new touch is needed to go on.
        if (!SlowmoRunningOrLeaving() && !CanFireAnyTime) isShootingBurst = false;
        int raycastNumber = 0;
        const std::vector<Engine::RaycastHit> hits = GetFireHits(finger, raycastNumber);
        if (hits.empty()) continue;
        Fire(hits, raycastNumber);
        ++burstShotCount;
        // A listener or receiver may destroy the weapon during Fire, after which its members must
        // not be touched.
        if (!Engine::IsAlive(this)) return;
    }
}

void Weapon::FireAt(const Engine::Finger& finger) {
    int raycastNumber = 0;
    const std::vector<Engine::RaycastHit> hits = GetFireHits(finger, raycastNumber);
    // An empty list means that the gate refused or that the cast met nothing. Either way there is
    // no shot at all: no animation, no effects, and prevFireTime stays.
    if (!hits.empty()) Fire(hits, raycastNumber);
}

std::vector<Engine::RaycastHit> Weapon::GetFireHits(const Engine::Finger& finger, int& raycastNumber) const {
    raycastNumber = 0;
    // A touch that began on the interface does not fire, even after sliding off it, unless Robo is
    // enabled.
    if (finger.StartedOverGui && !SDK::Robo::IsEnabled()) return {};
    return GetFireHits(finger.ScreenPosition, raycastNumber);
}

void Weapon::Cast(const Engine::Ray& ray, float radius, std::vector<Engine::RaycastHit>& hits) const {
    Engine::Physics::SphereCastAll(ray.origin, radius, ray.direction, FireMaxDistance, FireLayerMask,
                                   Engine::QueryTriggerInteraction::Ignore, hits);
}

std::vector<Engine::RaycastHit> Weapon::GetFireHits(Engine::Vector2 screenPoint, int& raycastNumber) const {
    raycastNumber = 0;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !CanFire()) return {};
    // A finger outside the picture (a mouse dragged out of the window, a stray script) aims at
    // nothing the player can see.
    const Engine::Vector2 size = camera->PixelSize();
    // Written as a negated range check so that a NaN coordinate, which fails each comparison, is
    // refused too.
    if (!(screenPoint.x >= 0 && screenPoint.y >= 0 && screenPoint.x <= size.x && screenPoint.y <= size.y)) return {};
    const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    std::vector<Engine::RaycastHit> hits;
    Cast(ray, FireThickness, hits);
    const bool anyReceiver =
        std::any_of(hits.begin(), hits.end(), [](const auto& hit) { return ReceiverOf(hit) != nullptr; });
    // The second radius is tried when the first cast met no receiver, and skipped when it is the
    // same, as it would find the same hits. raycastNumber tells the receivers which cast they are
    // judging, 0 or 1.
    if (FireThicknessSecondAttempt != FireThickness && !anyReceiver) {
        raycastNumber = 1;
        Cast(ray, FireThicknessSecondAttempt, hits);
    }
    // ResolveHits stops at the first blocker and Fire aims at the front hit, so the nearest must
    // come first. Hits at equal distance keep the order of the cast.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

IWeaponHitReceiver* Weapon::ReceiverOf(const Engine::RaycastHit& hit) {
    return hit.collider ? FindInParents<IWeaponHitReceiver>(hit.collider->gameObject()) : nullptr;
}

void Weapon::Fire(const std::vector<Engine::RaycastHit>& hits, int raycastNumber) {
    prevFireTime = Engine::Time::realtimeSinceStartup();
    if (!hits.empty()) {
        if (IsBurstFire) AlignToSmooth(hits.front().point, BurstAlignSpeed);
        else AlignTo(hits.front().point);
    }
    PlayFireAnimation();
    PlayFireEffects();
    if (WeaponSkinner* skinner = Skinner()) skinner->OnWeaponFire(*this);
    UpdateBurning();
    std::vector<Engine::RaycastHit> visible;
    // Objects with the invisible tag can set off the shot and draw the aim, but they neither react
    // to it nor block it.
    std::copy_if(hits.begin(), hits.end(), std::back_inserter(visible), [](const Engine::RaycastHit& hit) {
        return hit.collider && !hit.collider->gameObject().CompareTag(InvisibleTag);
    });
    ResolveHits(visible, raycastNumber);
}

// Walks the hits from near to far and gives each receiver at most one reaction. The nearest hit on
// a blocking layer sets the limit: with hits at 4, 7 and 9 and the blocker at 7, only the hit at 4
// can be received. The walk ends earlier at an object with HitBlockerTag or when a receiver sets
// block. OnFire follows with those who were hit, even if nobody was, unless the weapon was
// destroyed on the way.
void Weapon::ResolveHits(const std::vector<Engine::RaycastHit>& sortedHits, int raycastNumber) {
    const auto blocking = std::find_if(sortedHits.begin(), sortedHits.end(),
                                       [this](const auto& hit) { return HitsLayer(hit, FireBlockingLayerMask); });
    const float blockingDistance =
        blocking == sortedHits.end() ? std::numeric_limits<float>::infinity() : blocking->distance;
    // In ShootGrenades mode the cast only aims and triggers the shot: no receiver reacts and no
    // impact is played here, but OnFire is still raised.
    static const std::vector<Engine::RaycastHit> none;
    const std::vector<Engine::RaycastHit>& hits = ShootMode == WeaponShootMode::ShootGrenades ? none : sortedHits;
    // Each hit's receiver, looked up once: as the shot was cast, before any of them reacts.
    std::vector<IWeaponHitReceiver*> receivers(hits.size());
    std::transform(hits.begin(), hits.end(), receivers.begin(), [](const auto& hit) { return ReceiverOf(hit); });
    std::vector<IWeaponHitReceiver*> received;
    std::vector<Engine::RaycastHit> allHits;
    Engine::Ref<Weapon> self(this);
    for (size_t i = 0; i < hits.size(); ++i) {
        const Engine::RaycastHit& hit = hits[i];
        if (hit.distance >= blockingDistance) break;
        if (!hit.collider) continue;
        if (hit.collider->gameObject().CompareTag(HitBlockerTag)) break;
        IWeaponHitReceiver* receiver = receivers[i];
        bool block = false;
        bool data = false;
        if (receiver) {
            if (std::find(received.begin(), received.end(), receiver) != received.end()) continue;
            allHits.clear();
            // Covers all hits on this receiver, also those beyond the blocking distance, so that
            // it can judge the shot as a whole.
            for (size_t j = 0; j < hits.size(); ++j)
                if (receivers[j] == receiver) allHits.push_back(hits[j]);
            // A refused hit does not enter received, so a later collider of the same receiver gets
            // its own chance. It raises no OnFireHit and cannot block.
            if (!receiver->IsValidWeaponHit(hit, allHits, received, raycastNumber)) continue;
            data = receiver->OnWeaponHit(*this, hit, block, raycastNumber);
            received.push_back(receiver);
            InjectArrow(hit);
        }
        // Hits without a receiver are reported too, with a null result. The result is a local
        // variable, so listeners must not keep the pointer.
        Events::OnFireHit(this, hit, receiver, receiver ? &data : nullptr);
        if (!self) return;
        if (block) break;
    }
    // The impact goes on the nearest hit, and only when nobody received the shot. That hit may be
    // the blocking one that the loop left out, such as a wall.
    if (received.empty() && !hits.empty() && hits.front().collider) PlayImpact(hits.front());
    Events::OnFire(this, received);
}

void Weapon::InjectArrow(const Engine::RaycastHit& hit) {
    if (!IsShootingArrows() || !ArrowTemplate || !hit.collider) return;
    auto* injectable = FindInParents<IWeaponArrowInjectable>(hit.collider->gameObject());
    if (!injectable) return;
    Engine::GameObject* copy = &Maps::MapSessionObject::Mark(*Engine::Instantiate(ArrowTemplate->gameObject()));
    WeaponArrow* arrow = copy->GetComponent<WeaponArrow>();
    if (!injectable->InjectArrow(*this, *arrow, hit)) Engine::Destroy(copy);
}

void Weapon::PlayImpact(const Engine::RaycastHit& hit) {
    if (Presentation::BulletImpacts::IsExist()) Presentation::BulletImpacts::Instance()->PlayImpactFX(hit, *this);
}

// ---- fire effects ------------------------------------------------------------------------------

void Weapon::PlayFireAnimation() {
    if (Engine::Animator* animator = Controller()) animator->Play(FireState, 0, 0);
}

void Weapon::PlayFireEffects() {
    PlayMuzzle();
    EjectCasing();
    if (Engine::FeedbackPlayer* feedbacks = FireFeedbacks.Get()) feedbacks->Play();
}

void Weapon::PlayMuzzle() {
    Engine::Transform* anchor = FireMuzzleAnchor.Get();
    Engine::GameObject* muzzleTemplate = FireMuzzleTemplate.Get();
    if (!anchor || !muzzleTemplate || Presentation::Performance::IsOn(&Presentation::Performance::NoMuzzleFX)) return;
    Engine::GameObject* flash = Engine::Instantiate(*muzzleTemplate, anchor->position(), anchor->rotation(), anchor);
    EffectLifetime::DestroyAfter(*flash, FireMuzzleLifetime);
}

void Weapon::EjectCasing() {
    if (!CasingAnchor || !CasingTemplate) return;
    // The casing leaves after CasingDelay, when the weapon may be gone. The callback therefore
    // holds a Ref instead of this and checks the anchor and template a second time.
    Engine::Ref<Weapon> self(this);
    Core::GameScheduler::Schedule(
        CasingDelay,
        [self] {
            Weapon* weapon = self.Get();
            if (!weapon || !weapon->CasingAnchor || !weapon->CasingTemplate) return;
            Engine::Transform& anchor = *weapon->CasingAnchor;
            const Engine::GameObject& casingTemplate = *weapon->CasingTemplate;
            // The casing starts beside the anchor, under the same parent, and takes the template's
            // local scale there before DetachIntoWorld releases it.
            Engine::GameObject* casing =
                Engine::Instantiate(casingTemplate, anchor.position(), anchor.rotation(), anchor.parent());
            casing->transform().SetLocalScale(casingTemplate.transform().localScale());
            Maps::MapSessionObject::DetachIntoWorld(*casing);
            const Engine::Transform* along = weapon->CasingForceDirection.Get();
            ThrowCasing(*casing, along ? along->forward() : anchor.forward(), weapon->CasingForce,
                        weapon->CasingForceMode);
            EffectLifetime::DestroyAfter(*casing, weapon->CasingLifetime);
        },
        false);
}

void Weapon::ThrowCasing(Engine::GameObject& casing, Engine::Vector3 direction, float force, Engine::ForceMode mode) {
    Engine::Rigidbody* body = casing.GetComponent<Engine::Rigidbody>();
    if (!body) return;
    Engine::Vector3 centre = casing.transform().position();
    if (auto* renderer = casing.GetComponentInChildren<Engine::MeshRenderer>()) centre = renderer->WorldBounds().center;
    // The force acts 0.1 units in front of the mesh's centre, not through it, so the casing also
    // spins unless the push runs along its forward axis.
    body->AddForceAtPosition(direction * force, centre + body->transform().forward() * 0.1f, mode);
    body->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
}

float Weapon::CurrentFireAnimSpeedMlp() const {
    // While slow motion runs, its nominal scale is used instead of the clock's, so the multiplier
    // does not waver with the clock.
    const float timeScale = SlowmoRunning() ? Slowmotion::Instance()->SlowMotionTimeScale : Engine::Time::timeScale();
    return Evaluate(FireAnimSpeedMlpByTimeScale, timeScale);
}

// ---- orientation -------------------------------------------------------------------------------

void Weapon::AlignTo(Engine::Vector3 worldPoint) {
    const Engine::Vector3 direction = worldPoint - transform().position();
    if (Engine::Vec::Magnitude(direction) <= 0.00001f) return;
    transform().SetRotation(Engine::Rotation::LookRotation(direction));
}

void Weapon::AlignToSmooth(Engine::Vector3 worldPoint, float speed) {
    prevSmoothAlignPoint = worldPoint;
    prevSmoothAlignSpped = speed;
    UpdateOrientation();
}

// Turns the weapon toward the camera's rotation, or toward the last burst target while a burst is
// on. Each call turns by at most speed times the unscaled frame time: 90 degrees a second at 1/60
// s gives 1.5 degrees. Slow motion therefore does not slow the turn.
void Weapon::UpdateOrientation() {
    const Engine::Transform* camera = cameraTransform.Get();
    if (!camera) return;
    const Engine::Quaternion target = camera->rotation();
    float speed = SlowmoRunning() ? SlowMoRotationSmooth : DefaultRotationSmooth;
    Engine::Transform& t = transform();
    const float dt = Engine::Time::unscaledDeltaTime();
    // Applies to weapons that fire at any time, outside slow motion, while they point more than 5
    // degrees off the view. They hold still for 0.2 s after a shot, then return at triple
    // SlowMoRotationSmooth until 1 s after it, and at DefaultRotationSmooth from then on.
    if (CanFireAnyTime && !SlowmoRunningOrLeaving() && Engine::Rotation::Angle(t.rotation(), target) > 5) {
        const float sinceShot = Engine::Time::realtimeSinceStartup() - prevFireTime;
        if (sinceShot < 0.2f) return;  // keeps pointing at the shot
        if (prevFireTime > 0 && sinceShot < 1 && !IsInHideState()) speed = SlowMoRotationSmooth * 3;
    }
    if (!isShootingBurst) {
        t.SetRotation(Engine::Rotation::RotateTowards(t.rotation(), target, speed * dt));
        return;
    }
    if (!prevSmoothAlignPoint) return;
    const Engine::Vector3 direction = *prevSmoothAlignPoint - t.position();
    if (Engine::Vec::Magnitude(direction) <= 0.00001f) return;
    t.SetRotation(Engine::Rotation::RotateTowards(t.rotation(), Engine::Rotation::LookRotation(direction),
                                                  prevSmoothAlignSpped * dt));
}

// ---- animation triggers --------------------------------------------------------------------------

Engine::Animator* Weapon::Controller() const {
    // Inactive children are searched too. An animator without a controller counts as none, and the
    // hide checks then rely on the hidden flag.
    Engine::Animator* animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    return animator && animator->Controller ? animator : nullptr;
}

bool Weapon::IsInHideState() const {
    Engine::Animator* animator = Controller();
    return animator ? animator->GetCurrentAnimatorStateInfo(0).IsName(HideState) : hidden;
}

bool Weapon::IsHided() const {
    Engine::Animator* animator = Controller();
    if (!animator) return hidden;
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Being in the hide state is not enough: halfway through, at 0.5, the weapon is still on its
    // way out, so IsInHideState is true and this is false.
    return state.IsName(HideState) && Engine::Mathf::Approximately(state.normalizedTime, 1);
}

void Weapon::SetTrigger(WeaponTriggers trigger) {
    // Hiding a weapon that is already in the hide state shows it, so Hide works as a toggle; the
    // event below then reports Show.
    if (trigger == WeaponTriggers::Hide && IsInHideState()) trigger = WeaponTriggers::Show;
    Engine::Animator* animator = Controller();
    if (trigger == WeaponTriggers::Show && animator)
        animator->SetFloat("ShowSpeed", SlowmoRunning() ? SlowMoShowSpeed : DefaultShowSpeed);
    if (animator) animator->SetTrigger(Engine::EnumName(trigger));
    hidden = trigger == WeaponTriggers::Hide ? true : trigger == WeaponTriggers::Show ? false : hidden;
    if (trigger == WeaponTriggers::Show && animator) animator->Advance(ShowAdvance);
    if (trigger == WeaponTriggers::Inspect) isInspecting = true;
    Events::OnWeaponTrigger(this, trigger);
}

void Weapon::SetTrigger(int trigger) {
    // Takes Inspect and Hide as the lowest and highest triggers; one added outside them would be
    // ignored here.
    if (trigger < static_cast<int>(WeaponTriggers::Inspect) || trigger > static_cast<int>(WeaponTriggers::Hide)) return;
    SetTrigger(static_cast<WeaponTriggers>(trigger));
}

void Weapon::HideImmidiately() {
    hidden = true;
    if (Engine::Animator* animator = Controller()) {
        animator->Play(HideState, 0, 0.99f);
        animator->Advance(ShowAdvance);
    }
}

WeaponType Weapon::StoredWeaponType() { return UI::Shop::UIShop::StoredWeaponType(); }

void Weapon::SetStoredWeaponType(WeaponType type) {
    if (!World::IsExist()) return;
    if (const Weapon* weapon = World::Instance()->GetWeaponTemplate(type)) {
        const int index = UI::Shop::UIShop::WeaponItemIndexOf(*weapon);
        // The choice is kept as an index in the shop's Guns tab. A type without a template, or a
        // weapon whose index is negative, leaves the stored choice alone.
        if (index >= 0) UI::Shop::UIShop::SetStoredSelection(UI::Shop::ShopTab::Guns, index);
    }
}

void Weapon::ForgetWrittenStoredWeaponType() { UI::Shop::UIShop::ForgetWrittenSelections(); }

// ---- skins ---------------------------------------------------------------------------------------

namespace {
Engine::KeyValueStore& Store() { return Engine::Runtime::Current().Store(); }

// The type's name is part of the key, so renaming an enum value loses the stored choice.
std::string CurrentSkinKey(WeaponType type) {
    return std::string(Weapon::CurrentSkinKeyPrefix) + std::string(Engine::EnumName(type));
}

std::string SkinUnlockedKey(const WeaponSkinData& skin) { return Weapon::SkinUnlockedKeyPrefix + skin.Name(); }
}  // namespace

std::shared_ptr<WeaponSkinData> Weapon::CurrentSkin() const {
    // Nothing stored means index 0, the first skin. The index follows the order of Skins, so
    // reordering that list changes what players wear; an index past the end, such as 3 with three
    // skins, gives null.
    const int index = Store().GetInt(CurrentSkinKey(Type), 0);
    return index >= 0 && index < static_cast<int>(Skins.size()) ? Skins[static_cast<size_t>(index)] : nullptr;
}

bool Weapon::IsSkinUnlocked(const WeaponSkinData& skin) {
    return skin.IsDefault || Store().GetInt(SkinUnlockedKey(skin), 0) == 1 || UI::Shop::UIShop::IsAllContentForcedUnlocked();
}

void Weapon::UnlockSkin(const WeaponSkinData& skin) { Store().SetInt(SkinUnlockedKey(skin), 1); }

bool Weapon::HasLockedSkins() const {
    return std::any_of(Skins.begin(), Skins.end(), [](const auto& skin) { return skin && !IsSkinUnlocked(*skin); });
}

WeaponSkinner* Weapon::Skinner() const { return gameObject().GetComponent<WeaponSkinner>(); }

void Weapon::Reskin(const std::shared_ptr<WeaponSkinData>& skin) {
    if (World::IsExist()) World::Instance()->SetupLightForWeaponSkin(skin.get());
    if (WeaponSkinner* skinner = Skinner()) skinner->ApplySkin(skin);
    Events::OnWeaponReskinned(this);
}

// With reskin false the skin is stored but not shown. A skin that is null or not in Skins can be
// shown but is not stored.
void Weapon::ApplySkin(const std::shared_ptr<WeaponSkinData>& skin, bool reskin) {
    if (reskin) Reskin(skin);
    const auto found = std::find(Skins.begin(), Skins.end(), skin);
    if (skin && found != Skins.end()) Store().SetInt(CurrentSkinKey(Type), static_cast<int>(found - Skins.begin()));
}

void Weapon::ApplySkin() {
    if (std::shared_ptr<WeaponSkinData> skin = CurrentSkin()) ApplySkin(skin, true);
}

// ---- burning hands --------------------------------------------------------------------------

namespace {
/// A barrel's explosion lights the hands until the next map.
bool BarrelExplodedInThisRun() { return ExplosiveBarrel::WasExplodedInThisRun(); }

/// Only the gloves and arms burn on a weapon that wears no default skin.
bool WearsDefaultSkin(const Weapon& weapon) {
    const std::shared_ptr<WeaponSkinData> skin = weapon.CurrentSkin();
    return skin && skin->IsDefault;
}

/// The mesh on a burnable detail's object: skinned, else plain; null when it has none.
Engine::Component* BurnableMesh(Engine::GameObject& target) {
    if (auto* skinned = target.GetComponent<Engine::SkinnedMeshRenderer>()) return skinned;
    return target.GetComponent<Engine::MeshRenderer>();
}

bool IsHandsMeshName(const std::string& name) { return name.starts_with("Glove") || name.starts_with("Arm"); }
}  // namespace

// Acts when the condition changes, not on each call, so both Update and Fire can run it. With
// BurnFXMinHeadshots 3, a headshot sequence of 3 starts the fire and one that falls to 0 stops it,
// unless a barrel has exploded.
void Weapon::UpdateBurning() {
    const bool shouldBurn = UI::UIKillText::CurrentHeadshotSequence() >= BurnFXMinHeadshots || BarrelExplodedInThisRun();
    if (shouldBurn && !isBurning) StartBurning();
    else if (!shouldBurn && isBurning) StopBurning();
}

void Weapon::StartBurning() {
    // Set even when the effects are switched off or no detail qualifies. Turning them on during a
    // burn therefore shows nothing until the next one starts.
    isBurning = true;
    if (Presentation::Performance::IsOn(&Presentation::Performance::NoBurnFX) || !ABTestFever::IsFeverOn()) return;
    for (BurnableDetail& detail : BurnableDetails) {
        Engine::GameObject* target = detail.Target.Get();
        Engine::Component* mesh = target ? BurnableMesh(*target) : nullptr;
        // Details are looked at once per burn, so one that is inactive now stays without fire
        // until the next burn.
        if (!mesh || !target->activeInHierarchy()) continue;
        if (!WearsDefaultSkin(*this) && !IsHandsMeshName(target->Name())) continue;
        if (detail.Instance || !detail.Template) continue;
        if (auto* effect = Presentation::MeshFireEffect::Spawn(*detail.Template, *target, transform()))
            detail.Instance = &effect->gameObject();
    }
}

void Weapon::StopBurning() {
    isBurning = false;
    for (BurnableDetail& detail : BurnableDetails) {
        if (Engine::GameObject* effect = detail.Instance.Get()) Engine::Destroy(effect);
        // The slot must be empty, or the next StartBurning could take it for a running effect and
        // skip the detail.
        detail.Instance.Reset();
    }
}

}  // namespace Classes::Impl::Gameplay
