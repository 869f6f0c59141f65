#pragma once
// The three player-facing switches, in front of their persistent values. Screens' toggles and the
// sound and music players go through here.
#include <string_view>

namespace Engine {
class IDebugConsoleOptions;
}

namespace Classes::Core {

class UserSettings {
public:
    static constexpr std::string_view ConsoleCategory = "UserSettings";
    static constexpr int ConsoleSortPriority = 10;

    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);
    static bool SoundEnabled();
    static void SetSoundEnabled(bool enabled);
    static bool HapticEnabled();
    /// Also switches the current haptics platform at once.
    static void SetHapticEnabled(bool enabled);

    /// Once per run, after the first scene has woken: applies the haptics switch, then publishes
    /// "MusicEnabled", "SoundEnabled" and "HapticEnabled" on the debug console, when there is one.
    static void Startup(Engine::IDebugConsoleOptions* console);
};

}  // namespace Classes::Core
