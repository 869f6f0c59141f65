#pragma once
// The game-wide persistent values. Created on first use; they live for the whole run.
#include "core/CrossSessionValue.h"

namespace Classes::Core {

class CrossSession {
public:
    /// Zero-based number of the level to play (default 0).
    static CrossSessionValue<int32_t>& LevelNumber();
    static CrossSessionValue<bool>& IsHapticEnabled();  ///< default true
    static CrossSessionValue<bool>& IsSoundEnabled();   ///< default true
    static CrossSessionValue<bool>& IsMusicEnabled();   ///< default true

    /// Forgets every value written in this run, as a restart would; references stay valid.
    /// For tests, which play several runs in one process.
    static void ResetForNewRun();
};

}  // namespace Classes::Core
