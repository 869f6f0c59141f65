#pragma once
// The device's vibration motor. The game switches it with the player's setting and asks for
// short pulses; platforms without one keep the switch and do nothing else.
namespace Engine {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    /// One vibration, `durationSeconds` long, `strength` from 0 (none) to 1 (full). Ignored while
    /// disabled.
    virtual void Pulse(float durationSeconds, float strength) = 0;
};

/// Desktops usually have no vibration motor (SDL could rumble a game controller, but the game is
/// played with mouse and keyboard there): this keeps the switch and logs each pulse at info level.
class DesktopHaptics final : public IHaptics {
public:
    void SetEnabled(bool value) override { enabled = value; }
    bool IsEnabled() const override { return enabled; }
    void Pulse(float durationSeconds, float strength) override;

private:
    bool enabled = true;
};

/// The haptics the current runtime uses (not owned); set by the program's session, tests set a
/// fake. Null until set, and with no runtime.
class Haptics {
public:
    static IHaptics* Current();
    static void SetCurrent(IHaptics* haptics);
};

}  // namespace Engine
