/*
 * Passes each switch straight through to its CrossSession value and caches nothing here. Haptics
 * needs a second step, because the platform object has to be told as well: on every change and
 * once at startup.
 */
#include "core/UserSettings.h"

#include "core/CrossSession.h"
#include "engine/DebugConsoleOptions.h"
#include "engine/Haptics.h"

namespace Classes::Core {
namespace {

void ApplyHaptics(bool enabled) {
    // With no current haptics platform the call is dropped, while the stored value is kept.
    if (auto* haptics = Engine::Haptics::Current()) haptics->SetEnabled(enabled);
}

}  // namespace

bool UserSettings::MusicEnabled() { return CrossSession::IsMusicEnabled().Value(); }
void UserSettings::SetMusicEnabled(bool enabled) { CrossSession::IsMusicEnabled().SetValue(enabled); }
bool UserSettings::SoundEnabled() { return CrossSession::IsSoundEnabled().Value(); }
void UserSettings::SetSoundEnabled(bool enabled) { CrossSession::IsSoundEnabled().SetValue(enabled); }
bool UserSettings::HapticEnabled() { return CrossSession::IsHapticEnabled().Value(); }

void UserSettings::SetHapticEnabled(bool enabled) {
    CrossSession::IsHapticEnabled().SetValue(enabled);
    ApplyHaptics(enabled);
}

void UserSettings::Startup(Engine::IDebugConsoleOptions* console) {
    ApplyHaptics(HapticEnabled());
    // Haptics is applied before this return, so it takes effect without a console too.
    if (!console) return;
    console->AddSwitch(ConsoleCategory, "MusicEnabled", ConsoleSortPriority, &MusicEnabled, &SetMusicEnabled);
    console->AddSwitch(ConsoleCategory, "SoundEnabled", ConsoleSortPriority, &SoundEnabled, &SetSoundEnabled);
    // The console uses the same setter as the game, so a flip there also reaches the platform.
    console->AddSwitch(ConsoleCategory, "HapticEnabled", ConsoleSortPriority, &HapticEnabled, &SetHapticEnabled);
}

}  // namespace Classes::Core
