#pragma once
// A mixer group that sources play through. Its exposed parameter "Cutoff" (hertz) is the
// cutoff of a low-pass filter on everything routed to it; 22000 leaves the sound as it is.
#include <string_view>

#include "engine/Asset.h"

namespace Engine {

class AudioMixerGroup final : public Asset {
    RAILSHOT_TYPE(AudioMixerGroup, "Engine.AudioMixerGroup")

public:
    static constexpr float OpenCutoff = 22000;
    float Cutoff = OpenCutoff;

    void Visit(FieldVisitor& v) override { v("Cutoff", Cutoff); }

    /// Sets an exposed parameter; false for an unknown name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    /// The gain at 5 kHz of a two-pole low-pass at the cutoff (what the device's filter takes).
    static float HighFrequencyGain(float cutoffHz);
};

}  // namespace Engine
