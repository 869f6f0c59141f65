#include "core/CrossSessionValueExtensions.h"

#include <algorithm>
#include <cstdint>

namespace Classes::Core {

void CrossSessionValueExtensions::Switch(CrossSessionValue<bool>& value) { value.SetValue(!value.Value()); }

void CrossSessionValueExtensions::Increment(CrossSessionValue<int32_t>& value, int32_t amount) {
    const int64_t sum = int64_t{value.Value()} + amount;
    // A bounded value stops at its bound; others wrap (unsigned addition) instead of being
    // undefined.
    if (value.HasBounds()) {
        value.SetValue(static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
        return;
    }
    value.SetValue(static_cast<int32_t>(static_cast<uint32_t>(value.Value()) + static_cast<uint32_t>(amount)));
}

}  // namespace Classes::Core
