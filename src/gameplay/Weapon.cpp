#include "gameplay/Weapon.h"

#include <algorithm>
#include <limits>

#include "core/CrossSessionValue.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::Gameplay {
namespace {
Core::CrossSessionValue<WeaponType>& StoredType() {
    static Core::CrossSessionValue<WeaponType> value("StoredWeaponType", WeaponType::Shotgun);
    return value;
}

bool SlowmoRunningOrLeaving() { return Slowmotion::HasInstance() && Slowmotion::Instance()->IsInOrLeavingSlowMo(); }

bool GameAcceptsFire() {
    if (!Game::IsExist()) return false;
    const Game& game = *Game::Instance();
    return game.State() == GameState::Playing &&
           Engine::Time::realtimeSinceStartup() - game.StateChangeTime() > Weapon::PlayingFireDelay;
}

bool HitsLayer(const Engine::RaycastHit& hit, int mask) {
    return hit.collider && (mask & (1 << hit.collider->gameObject().Layer())) != 0;
}
}  // namespace

void Weapon::Awake() { Engine::Runtime::Current().GetInput().OnFingerDown.Add(this, &Weapon::OnFingerDown); }

void Weapon::OnDestroy() { Engine::Runtime::Current().GetInput().OnFingerDown.Remove(this, &Weapon::OnFingerDown); }

bool Weapon::CanFire() const {
    const bool slowmo = SlowmoRunningOrLeaving();
    if (!slowmo && IsInHideState()) return false;
    if (isInspecting || !GameAcceptsFire()) return false;
    if (Player::IsExist() && Player::Instance()->IsDeathStarted()) return false;
    if (!slowmo && !CanFireAnyTime) return false;
    return Engine::Time::realtimeSinceStartup() - prevFireTime > FireInterval;
}

void Weapon::OnFingerDown(const Engine::Finger& finger) {
    Events::OnFireInput(this, finger);
    if (finger.StartedOverGui) return;
    int raycastNumber = 0;
    const std::vector<Engine::RaycastHit> hits = GetFireHits(finger.ScreenPosition, raycastNumber);
    if (!hits.empty()) Fire(hits, raycastNumber);
}

std::vector<Engine::RaycastHit> Weapon::Cast(const Engine::Ray& ray, float radius) const {
    return Engine::Physics::SphereCastAll(ray.origin, radius, ray.direction, FireMaxDistance, FireLayerMask,
                                          Engine::QueryTriggerInteraction::Ignore);
}

std::vector<Engine::RaycastHit> Weapon::GetFireHits(Engine::Vector2 screenPoint, int& raycastNumber) const {
    raycastNumber = 0;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !CanFire()) return {};
    const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    std::vector<Engine::RaycastHit> hits = Cast(ray, FireThickness);
    const bool anyReceiver =
        std::any_of(hits.begin(), hits.end(), [](const auto& hit) { return ReceiverOf(hit) != nullptr; });
    if (FireThicknessSecondAttempt != FireThickness && !anyReceiver) {
        raycastNumber = 1;
        hits = Cast(ray, FireThicknessSecondAttempt);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

IWeaponHitReceiver* Weapon::ReceiverOf(const Engine::RaycastHit& hit) {
    if (!hit.collider) return nullptr;
    for (const Engine::GameObject* object = &hit.collider->gameObject(); object; object = object->Parent())
        for (const auto& component : object->Components())
            if (auto* receiver = dynamic_cast<IWeaponHitReceiver*>(component.get())) return receiver;
    return nullptr;
}

void Weapon::Fire(const std::vector<Engine::RaycastHit>& hits, int raycastNumber) {
    prevFireTime = Engine::Time::realtimeSinceStartup();
    std::vector<Engine::RaycastHit> visible;
    std::copy_if(hits.begin(), hits.end(), std::back_inserter(visible), [](const Engine::RaycastHit& hit) {
        return hit.collider && !hit.collider->gameObject().CompareTag(InvisibleTag);
    });
    ResolveHits(visible, raycastNumber);
}

void Weapon::ResolveHits(const std::vector<Engine::RaycastHit>& hits, int raycastNumber) {
    const auto blocking =
        std::find_if(hits.begin(), hits.end(), [this](const auto& hit) { return HitsLayer(hit, FireBlockingLayerMask); });
    const float blockingDistance =
        blocking == hits.end() ? std::numeric_limits<float>::infinity() : blocking->distance;
    std::vector<IWeaponHitReceiver*> received;
    Engine::Ref<Weapon> self(this);
    for (const Engine::RaycastHit& hit : hits) {
        if (hit.distance >= blockingDistance) break;
        if (!hit.collider) continue;
        if (hit.collider->gameObject().CompareTag(HitBlockerTag)) break;
        IWeaponHitReceiver* receiver = ReceiverOf(hit);
        bool block = false;
        bool data = false;
        if (receiver) {
            std::vector<Engine::RaycastHit> allHits;
            std::copy_if(hits.begin(), hits.end(), std::back_inserter(allHits),
                         [receiver](const auto& h) { return ReceiverOf(h) == receiver; });
            if (std::find(received.begin(), received.end(), receiver) != received.end()) continue;
            if (!receiver->IsValidWeaponHit(hit, allHits, received, raycastNumber)) continue;
            data = receiver->OnWeaponHit(*this, hit, block, raycastNumber);
            received.push_back(receiver);
        }
        Events::OnFireHit(this, hit, receiver, receiver ? &data : nullptr);
        if (!self) return;
        if (block) break;
    }
    Events::OnFire(this, received);
}

void Weapon::Start() {
    if (SetAsStoredWeaponOnStart) SetStoredWeaponType(Type);
}

Engine::Animator* Weapon::Controller() const {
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
    return state.IsName(HideState) && Engine::Mathf::Approximately(state.normalizedTime, 1);
}

void Weapon::SetTrigger(WeaponTriggers trigger) {
    if (trigger == WeaponTriggers::Hide && IsInHideState()) trigger = WeaponTriggers::Show;
    Engine::Animator* animator = Controller();
    if (trigger == WeaponTriggers::Show && animator) {
        const bool slow = Slowmotion::HasInstance() && Slowmotion::Instance()->IsInSlowmo();
        animator->SetFloat("ShowSpeed", slow ? SlowMoShowSpeed : DefaultShowSpeed);
    }
    if (animator) animator->SetTrigger(Engine::EnumName(trigger));
    hidden = trigger == WeaponTriggers::Hide ? true : trigger == WeaponTriggers::Show ? false : hidden;
    if (trigger == WeaponTriggers::Show && animator) animator->Advance(ShowAdvance);
    if (trigger == WeaponTriggers::Inspect) isInspecting = true;
    Events::OnWeaponTrigger(this, trigger);
}

void Weapon::SetTrigger(int trigger) {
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

WeaponType Weapon::StoredWeaponType() { return StoredType().Value(); }

void Weapon::SetStoredWeaponType(WeaponType type) { StoredType().SetValue(type); }

}  // namespace Classes::Impl::Gameplay
