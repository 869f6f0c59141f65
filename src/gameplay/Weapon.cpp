#include "gameplay/Weapon.h"

#include "core/CrossSessionValue.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "gameplay/Events.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::Gameplay {
namespace {
Core::CrossSessionValue<WeaponType>& StoredType() {
    static Core::CrossSessionValue<WeaponType> value("StoredWeaponType", WeaponType::Shotgun);
    return value;
}
}  // namespace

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
