// Font files, checked and then baked into the glyph atlas.
#include "engine/render/Font.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Font::Load(Fuzz::WriteInput(data, size, "font.ttf"));
    return 0;
}
