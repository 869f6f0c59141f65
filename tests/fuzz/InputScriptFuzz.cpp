// Scripted input (--input), then every frame it covers.
#include <algorithm>

#include "engine/Input.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto script = Engine::InputScript::Parse(Fuzz::Text(data, size), "input.json"))
        for (int frame = 0; frame <= std::min(script->LastFrame(), 4096); ++frame) script->EventsAt(frame, {1280, 720});
    return 0;
}
