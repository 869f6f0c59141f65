#include "presentation/Sfx.h"

#include "core/ListRandomExtensions.h"
#include "core/UserSettings.h"
#include "engine/Clock.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Events.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;

void Sfx::Visit(Engine::FieldVisitor& v) { v("WeaponSource", WeaponSource); }

void Sfx::Awake() {
    Events::Fire.Add(this, &Sfx::OnFire);
    Events::WeaponTrigger.Add(this, &Sfx::OnWeaponTrigger);
}

void Sfx::OnDestroy() {
    Events::Fire.Remove(this, &Sfx::OnFire);
    Events::WeaponTrigger.Remove(this, &Sfx::OnWeaponTrigger);
}

void Sfx::Update() {
    Engine::AudioListener::SetPause(!Core::UserSettings::SoundEnabled());
    UpdateWeaponSound();
}

void Sfx::UpdateWeaponSound() {
    Engine::AudioSource* source = WeaponSource.Get();
    if (!source || !source->Clip || !source->isPlaying()) return;
    const Gameplay::Weapon* held = Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
    const float animSpeed = held ? held->CurrentFireAnimSpeedMlp() : 1.0f;
    source->Pitch = animSpeed * Engine::Time::timeScale() * weaponFireBasePitch;
    source->Volume = weaponFireVolume;
}

void Sfx::OnFire(Gameplay::Weapon* weapon, const std::vector<Gameplay::IWeaponHitReceiver*>&) {
    Engine::AudioSource* source = WeaponSource.Get();
    if (!weapon || !source) return;
    source->Clip = weapon->RandomFireSounds
                       ? Core::ListRandomExtensions::SimpleRandom(weapon->RandomFireSoundsList).value_or(nullptr)
                       : weapon->FireSound;
    source->Stop();
    source->SetTime(0);
    source->Play();
    UpdateWeaponSound();
    weaponFireBasePitch = weapon->FireSoundPitchMlp;
    weaponFireVolume = weapon->FireSoundVolume;
}

void Sfx::OnWeaponTrigger(Gameplay::Weapon* weapon, Gameplay::WeaponTriggers trigger) {
    if (!weapon || trigger != Gameplay::WeaponTriggers::Show || !weapon->ShowSound) return;
    Engine::AudioSource::PlayClipAtPoint(weapon->ShowSound, transform().position());
}

}  // namespace Classes::Impl::Presentation
