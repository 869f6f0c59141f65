/*
 * Builds the data folder path from the environment, falling back step by step from XDG_DATA_HOME
 * to HOME, the user database and the working directory.
 */
#include "engine/DataDirectory.h"

#include "engine/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace Engine {
namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a stripped environment): ask the user database.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    // The last resort gives a path relative to the working directory: ./.local/share/railshot.
    return ".";
}

std::filesystem::path DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    return HomeDirectory() / ".local" / "share";
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
    std::filesystem::path directory = DataHome() / "railshot";
    std::error_code ec;
    // The error_code form reports failure without throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(directory, ec);
    if (ec) Log::Error("Cannot create the data folder {}: {}", directory.string(), ec.message());
    return directory;
}

}  // namespace Engine
