#pragma once
// The game-wide persistent values. Created on first use; they live for the whole run.
#include "core/CrossSessionValue.h"

namespace Classes::Core {

class CrossSession {
public:
    /// The highest level number kept: far beyond any player, and far enough below the 32-bit
    /// limit that the next level, the shown "level + 1" and the catalogue's cycling never
    /// overflow.
    static constexpr int32_t MaxLevelNumber = 999'999;

    /// Zero-based number of the level to play (default 0), within 0..MaxLevelNumber.
    static CrossSessionValue<int32_t>& LevelNumber();
    static CrossSessionValue<bool>& IsHapticEnabled();  ///< default true
    static CrossSessionValue<bool>& IsSoundEnabled();   ///< default true
    static CrossSessionValue<bool>& IsMusicEnabled();   ///< default true

    /// Forgets every value written in this run, as a restart would; references stay valid.
    /// For tests, which play several runs in one process.
    static void ResetForNewRun();
};

}  // namespace Classes::Core
