// Pictures (textures and user art).
#include "engine/render/PixelImage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::PixelImage::Load(Fuzz::WriteInput(data, size, "picture"));
    return 0;
}
