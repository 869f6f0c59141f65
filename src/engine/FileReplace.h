#pragma once
// Replacing a file whole so that a crash at any moment leaves either the old file or the new
// one: the data goes to "<file>.tmp", is forced to the device, and is renamed over the file.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

/// Empty on success, else what went wrong (the old file is then untouched).
std::string ReplaceFileDurably(const std::filesystem::path& file, std::string_view data);
/// The temporary file ReplaceFileDurably writes before the rename.
std::filesystem::path ReplacementFile(const std::filesystem::path& file);

}  // namespace Engine
