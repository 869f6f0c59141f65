#include "gameplay/Weapon.h"

#include "core/CrossSessionValue.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "gameplay/Events.h"

namespace Classes::Impl::Gameplay {
namespace {
Core::CrossSessionValue<WeaponType>& StoredType() {
    static Core::CrossSessionValue<WeaponType> value("StoredWeaponType", WeaponType::Shotgun);
    return value;
}
// The states of the weapon controllers that the triggers lead to.
constexpr const char* HiddenState = "Hide";
}  // namespace

void Weapon::Start() {
    if (SetAsStoredWeaponOnStart) SetStoredWeaponType(Type);
}

void Weapon::SetTrigger(WeaponTriggers trigger) {
    if (trigger == WeaponTriggers::Hide) isHided = true;
    if (trigger == WeaponTriggers::Show) isHided = false;
    if (Engine::Animator* animator = gameObject().GetComponentInChildren<Engine::Animator>(true))
        if (animator->HasParameter(Engine::EnumName(trigger))) animator->SetTrigger(Engine::EnumName(trigger));
    Events::OnWeaponTrigger(this, trigger);
}

void Weapon::SetTrigger(int trigger) {
    if (trigger < static_cast<int>(WeaponTriggers::Inspect) || trigger > static_cast<int>(WeaponTriggers::Hide)) return;
    SetTrigger(static_cast<WeaponTriggers>(trigger));
}

void Weapon::HideImmidiately() {
    isHided = true;
    if (Engine::Animator* animator = gameObject().GetComponentInChildren<Engine::Animator>(true))
        animator->Play(HiddenState, -1, 1.0f);
}

WeaponType Weapon::StoredWeaponType() { return StoredType().Value(); }

void Weapon::SetStoredWeaponType(WeaponType type) { StoredType().SetValue(type); }

}  // namespace Classes::Impl::Gameplay
