#include "core/CrossSessionValueExtensions.h"

namespace Classes::Core {

void CrossSessionValueExtensions::Switch(CrossSessionValue<bool>& value) { value.SetValue(!value.Value()); }

void CrossSessionValueExtensions::Increment(CrossSessionValue<int32_t>& value, int32_t amount) {
    // Unsigned addition: an overflow wraps instead of being undefined.
    value.SetValue(static_cast<int32_t>(static_cast<uint32_t>(value.Value()) + static_cast<uint32_t>(amount)));
}

}  // namespace Classes::Core
