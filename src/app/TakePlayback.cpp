/*
 * Puts an author's chosen map and run in place of the usual ones before play starts. Prepare
 * handles the map first and then the run, and stops at the first that fails. The run override is
 * static state of PlayerPlaybackController, so the destructor resets it to null.
 */
#include "app/TakePlayback.h"

#include "app/GameSession.h"
#include "engine/Runtime.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"

namespace Classes::App {

using namespace Classes::Impl::Gameplay;

TakePlayback::TakePlayback(const CommandLine& commandLine, std::ostream& err_)
    : options(commandLine.authoring), err(err_) {}

TakePlayback::~TakePlayback() {
    MapChoice::Release();
    PlayerPlaybackController::SetRunOverride(nullptr);
}

bool TakePlayback::IsRequested(const CommandLine& commandLine) {
    return !commandLine.authoring.runFile.empty() || !commandLine.authoring.mapName.empty();
}

int TakePlayback::Prepare(GameSession& session) {
    Engine::Resources& resources = session.Runtime().GetResources();
    if (!options.mapName.empty()) {
        if (!choice.Load(resources, options.mapName, err)) return MapChoice::UnknownMapExitCode;
        choice.PlayInsteadOfCatalogue();
    }
    if (options.runFile.empty()) return 0;
    std::vector<RecordLoadProblem> problems;
    auto run = RecordAssetFiles::ReadFile(options.runFile, RecordAssetFiles::ResolverFor(resources), problems);
    // Checked only for a run that read without problems, so a broken file is not also reported as
    // having no frames.
    if (run && problems.empty() && run->Timeline.Frames.empty())
        problems.push_back({"/Timeline/Frames", "no frames"});
    for (const auto& p : problems)
        err << options.runFile << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
    // One problem is enough to refuse the run, even if an asset was built.
    if (!run || !problems.empty()) return 1;
    PlayerPlaybackController::SetRunOverride(std::move(run));
    return 0;
}

}  // namespace Classes::App
