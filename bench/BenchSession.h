#pragma once
// For benchmarks that play whole sessions in one process.
#include <filesystem>

#include "app/CommandLine.h"
#include "core/CrossSession.h"
#include "gameplay/Events.h"
#include "ui/UILoading.h"

namespace BenchSession {

/// What outlives a session, forgotten as a restart of the program would (remote values belong
/// to the session's runtime and start empty with it).
inline void ResetProcessState() {
    Classes::Impl::Gameplay::Events::ClearAll();
    Classes::Core::CrossSession::ResetForNewRun();
    Classes::Impl::UI::UILoading::ResetHided();
}

/// A fresh start of the test-lab driver, headless, on an emptied data folder: the process
/// state reset as a restart of the program would.
inline Classes::App::CommandLine FreshTestLoop(const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    ResetProcessState();
    Classes::App::CommandLine commandLine;
    commandLine.headless = true;
    commandLine.testLoop = true;
    commandLine.dataDir = dataDir.string();
    return commandLine;
}

}  // namespace BenchSession
