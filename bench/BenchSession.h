#pragma once
// For benchmarks that play whole sessions in one process.
#include <filesystem>

#include "app/CommandLine.h"

namespace BenchSession {

/// A fresh start of the test-lab driver, headless, on an emptied data folder (each session's
/// runtime starts with a state of its own, as a restart of the program would).
inline Classes::App::CommandLine FreshTestLoop(const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    Classes::App::CommandLine commandLine;
    commandLine.headless = true;
    commandLine.testLoop = true;
    commandLine.dataDir = dataDir.string();
    return commandLine;
}

}  // namespace BenchSession
