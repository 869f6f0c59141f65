/*
 * Puts fuzz inputs into files in one per-process folder and locates the shipped content.
 */
#include "fuzz/FuzzSupport.h"

#include <fstream>

#include "engine/Resources.h"
#include "engine/ScopedTempDirectory.h"

namespace Fuzz {

std::filesystem::path WriteInput(const uint8_t* data, size_t size, const std::string& name) {
    static EngineTests::ScopedTempDirectory folder;
    auto file = folder / name;
    // Names are reused between inputs, so truncation drops the tail of a longer earlier one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}

std::filesystem::path ContentDirectory() { return Engine::Resources::DefaultContentDirectory(); }

}  // namespace Fuzz
