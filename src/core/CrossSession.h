#pragma once
// The game-wide persistent values. Their descriptions are created on first use; what a run wrote
// to them belongs to the current runtime.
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

    /// Forgets every value (these and all others) written in the current runtime, as a restart
    /// would; references stay valid.
    static void ResetForNewRun();
};

}  // namespace Classes::Core
