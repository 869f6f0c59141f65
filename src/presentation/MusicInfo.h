#pragma once
// One level track: the clip, the volume it fades in to, where its first strong beat falls and,
// when EndTime is above 0, the point before which it loops back while a level plays.
#include <memory>

#include "engine/Asset.h"
#include "engine/audio/AudioClip.h"

namespace Classes::Impl::Presentation {

class MusicInfo final : public Engine::Asset {
    RAILSHOT_TYPE(MusicInfo, "Classes.Impl.Presentation.MusicInfo")

public:
    std::shared_ptr<Engine::AudioClip> AudioClip;
    float Volume = 0.5f;
    /// Seconds into the clip of the first strong beat.
    float FirstBeatTime = 0;
    /// Seconds; above 0, playback jumps back a little after the first beat shortly before it.
    float EndTime = 0;

    void Visit(Engine::FieldVisitor& v) override {
        v("AudioClip", AudioClip);
        v("Volume", Volume);
        v("FirstBeatTime", FirstBeatTime);
        v("EndTime", EndTime);
    }
};

}  // namespace Classes::Impl::Presentation
