#pragma once
// What the fuzz targets share. Each target defines LLVMFuzzerTestOneInput and hands the bytes
// to one loader of outside files, exactly as the game would; the loaders must answer every
// input with a result or an error line, never a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// Writes the input to `name` in a folder of this process's own (removed at exit), for the
/// loaders that read files.
std::filesystem::path WriteInput(const uint8_t* data, size_t size, const std::string& name);

/// The shipped content folder (RAILSHOT_CONTENT or the source tree's).
std::filesystem::path ContentDirectory();

}  // namespace Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
