#pragma once
// Read-modify-write helpers for persistent values.
#include "core/CrossSessionValue.h"

namespace Classes::Core {

class CrossSessionValueExtensions {
public:
    /// Writes the negation of the current value.
    static void Switch(CrossSessionValue<bool>& value);
    /// Writes the current value plus `amount`, wrapping around at the 32-bit limits.
    static void Increment(CrossSessionValue<int32_t>& value, int32_t amount);
};

}  // namespace Classes::Core
