#include "core/CrossSession.h"

namespace Classes::Core {
namespace {

struct Values {
    CrossSessionValue<int32_t> levelNumber{"LevelNumber", 0, 0, CrossSession::MaxLevelNumber};
    CrossSessionValue<bool> isHapticEnabled{"IsHapticEnabled", true};
    CrossSessionValue<bool> isSoundEnabled{"IsSoundEnabled", true};
    CrossSessionValue<bool> isMusicEnabled{"IsMusicEnabled", true};
};

// The values' names, defaults and bounds, which never change; what a run wrote lives in the
// runtime.
Values& Instance() {
    static Values values;
    return values;
}

}  // namespace

CrossSessionValue<int32_t>& CrossSession::LevelNumber() { return Instance().levelNumber; }
CrossSessionValue<bool>& CrossSession::IsHapticEnabled() { return Instance().isHapticEnabled; }
CrossSessionValue<bool>& CrossSession::IsSoundEnabled() { return Instance().isSoundEnabled; }
CrossSessionValue<bool>& CrossSession::IsMusicEnabled() { return Instance().isMusicEnabled; }

void CrossSession::ResetForNewRun() {
    if (auto* state = CrossSessionRunState::Current()) state->ForgetAll();
}

}  // namespace Classes::Core
