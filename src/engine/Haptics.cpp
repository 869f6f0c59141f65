/*
 * Keeps the haptics pointer in a runtime service, so each runtime has its own.
 */
#include "engine/Haptics.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {
namespace {
struct HapticsSlot final : RuntimeService {
    explicit HapticsSlot(Runtime&) {}
    IHaptics* current = nullptr;
};
}  // namespace

IHaptics* Haptics::Current() {
    if (!Runtime::HasCurrent()) return nullptr;
    // The slot may not exist before SetCurrent has run, which also reads as no haptics.
    const HapticsSlot* slot = Runtime::Current().FindService<HapticsSlot>();
    return slot ? slot->current : nullptr;
}

// Needs a current runtime; unlike Current, it does not check.
void Haptics::SetCurrent(IHaptics* haptics) { Runtime::Current().Service<HapticsSlot>().current = haptics; }

void DesktopHaptics::Pulse(float durationSeconds, float strength) {
    if (!enabled) return;
    Log::Info("Haptic pulse: {} s at strength {}", durationSeconds, strength);
}

}  // namespace Engine
