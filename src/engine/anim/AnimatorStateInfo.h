#pragma once
// What an animator layer is playing.
#include <string_view>

namespace Engine {

struct AnimatorStateInfo {
    /// The state's name; valid while the animator keeps its controller. Empty: no state.
    std::string_view name;
    /// Time in lengths of the clip: the integer part counts loops; a clip that does not loop
    /// stops at 1.
    float normalizedTime = 0;
    float length = 0;  // seconds of the clip
    float speed = 1;   // the state's speed (with its speed parameter)
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

}  // namespace Engine
