#include "engine/Haptics.h"

#include "engine/Log.h"

namespace Engine {

void DesktopHaptics::Pulse(float durationSeconds, float strength) {
    if (!enabled) return;
    Log::Info("Haptic pulse: {} s at strength {}", durationSeconds, strength);
}

}  // namespace Engine
