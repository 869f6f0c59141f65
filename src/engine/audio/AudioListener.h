#pragma once
// Where sounds are heard from (its object's pose), and the global listener pause: while
// paused, every source that does not ignore it is held.
#include "engine/Component.h"
#include "engine/render/RenderList.h"

namespace Engine {

class AudioListener final : public Component {
    RAILSHOT_TYPE(AudioListener, "Engine.AudioListener")

public:
    static void SetPause(bool paused);
    static bool pause();

    void OnEnable() override { RenderList<AudioListener>::Add(this); }
    void OnDisable() override { RenderList<AudioListener>::Remove(this); }
};

}  // namespace Engine
