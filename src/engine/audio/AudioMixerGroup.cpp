/*
 * Stores a group's low-pass cutoff under its parameter name and turns a cutoff into the
 * high-frequency gain set on a voice's filter.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

namespace Engine {

bool AudioMixerGroup::SetFloat(std::string_view name, float value) {
    if (name != "Cutoff") return false;
    Cutoff = std::max(10.0f, value);
    return true;
}

bool AudioMixerGroup::GetFloat(std::string_view name, float& value) const {
    if (name != "Cutoff") return false;
    value = Cutoff;
    return true;
}

float AudioMixerGroup::HighFrequencyGain(float cutoffHz) {
    if (cutoffHz >= OpenCutoff) return 1;
    // A cutoff of 5000 gives ratio 1 and a gain of about 0.707.
    float ratio = 5000.0f / std::max(cutoffHz, 1.0f);
    return 1.0f / std::sqrt(1.0f + ratio * ratio * ratio * ratio);
}

}  // namespace Engine
