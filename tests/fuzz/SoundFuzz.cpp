// Sound files, decoded as a clip would be.
#include "engine/audio/SoundFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    Engine::SoundFile::Decode(Fuzz::WriteInput(data, size, "sound"), error);
    return 0;
}
