#pragma once
// Where the game keeps what it writes for the user (settings, user art, reports) unless the
// command line names another folder.
#include <filesystem>

namespace Engine {

/// $XDG_DATA_HOME/railshot, or ~/.local/share/railshot when that variable is unset, empty or
/// relative (as the XDG base-directory rules say). Created when missing; a failure to create it
/// is logged and the path is returned anyway (saving there will then report its own error).
std::filesystem::path DefaultDataDirectory();

}  // namespace Engine
