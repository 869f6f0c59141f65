#pragma once
// The camera noise in force at a recorded frame: the noise channel's gains.
#include "engine/FieldVisitor.h"

namespace Classes::Impl::Gameplay {

struct CameraNoiseParams {
    float FrequencyGain = 0;
    float AmplitudeGain = 0;
    /// Always stored false by the recorder.
    bool ConstantNoise = false;

    void Visit(Engine::FieldVisitor& v) {
        v("FrequencyGain", FrequencyGain);
        v("AmplitudeGain", AmplitudeGain);
        v("ConstantNoise", ConstantNoise);
    }
};

}  // namespace Classes::Impl::Gameplay
