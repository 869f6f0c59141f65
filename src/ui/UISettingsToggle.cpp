/*
 * Binds one switch to the UserSettings flag chosen by Type. No copy of the state is kept here:
 * IsOn reads the setting, SetIsOn writes it, and Refresh reads it back to choose sprite and label.
 * OnEnable refreshes too, which picks up changes made while the toggle was disabled.
 */
#include "ui/UISettingsToggle.h"

#include "core/UserSettings.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Classes::Impl::UI {

using Core::UserSettings;

void UISettingsToggle::Visit(Engine::FieldVisitor& v) {
    v("Type", Type);
    v("ONSprite", ONSprite);
    v("OFFSprite", OFFSprite);
    v("ONText", ONText);
    v("OFFText", OFFText);
    v("Image", Image);
    v("Text", Text);
}

bool UISettingsToggle::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

bool UISettingsToggle::IsOn() const {
    switch (Type) {
        case SettingsToggleType::Music: return UserSettings::MusicEnabled();
        case SettingsToggleType::Sound: return UserSettings::SoundEnabled();
        case SettingsToggleType::Haptic: return UserSettings::HapticEnabled();
    }
    // Reached only with a Type outside the enum's values; such a toggle reads as on, and SetIsOn
    // stores nothing for it.
    return true;
}

void UISettingsToggle::SetIsOn(bool on) {
    switch (Type) {
        case SettingsToggleType::Music: UserSettings::SetMusicEnabled(on); break;
        case SettingsToggleType::Sound: UserSettings::SetSoundEnabled(on); break;
        case SettingsToggleType::Haptic: UserSettings::SetHapticEnabled(on); break;
    }
    Refresh();
}

void UISettingsToggle::Refresh() {
    const bool on = IsOn();
    if (Image) Image->Sprite = on ? ONSprite : OFFSprite;
    if (Text) Text->Content = on ? ONText : OFFText;
}

}  // namespace Classes::Impl::UI
