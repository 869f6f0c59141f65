/*
 * Turns a started game session into a recording session on one map template. Prepare edits the
 * template first (live controller, no death, optional parent run and branch), then switches
 * authoring mode on, puts the template in place of the catalogue's maps and creates the recorder,
 * so maps loaded after that start from the edited template. Finish has to run while the session's
 * runtime still exists, because it flushes the recorder and lets go of the template.
 */
#include "app/RecordTool.h"

#include "app/GameSession.h"
#include "app/TakeRecorder.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "gameplay/AuthoringMode.h"
#include "gameplay/Branch.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/maps/IMapObject.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {

using namespace Classes::Impl::Gameplay;

RecordTool::RecordTool(const CommandLine& commandLine_, std::ostream& out_, std::ostream& err_)
    : commandLine(commandLine_), out(out_), err(err_) {}

// Release and SetActive change static state that would outlive this object and reach the next
// session in the process, so both are undone here even when Finish was not called.
RecordTool::~RecordTool() {
    recorder.reset();
    MapChoice::Release();
    AuthoringMode::SetActive(false);
}

int RecordTool::Prepare(GameSession& session) {
    const CommandLine::Authoring& a = commandLine.authoring;
    if (!choice.Load(session.Runtime().GetResources(), a.recordMap, err)) return MapChoice::UnknownMapExitCode;
    Player* player = choice.Player();
    player->ControllerType = PlayerControllerType::Realtime;
    player->CanDeath = false;
    if (!SetUpAnswer(session) || !SetUpBranch()) return MapChoice::UnknownMapExitCode;
    // Reached only after the map, the answer and the branch have been accepted, so a refused start
    // leaves neither authoring mode nor the map replacement switched on.
    AuthoringMode::SetActive(true);
    choice.PlayInsteadOfCatalogue();

    TakeRecorder::Settings settings;
    settings.mapName = a.recordMap;
    settings.outFile = a.outFile;
    settings.dataDir = session.Runtime().Options().dataDirectory;
    settings.guids = MapObjectGuids(choice.Map()->gameObject());
    settings.quitAfterSave = commandLine.headless;
    recorder = std::make_unique<TakeRecorder>(session.Runtime(), std::move(settings), out);
    return 0;
}

bool RecordTool::SetUpAnswer(GameSession& session) {
    const CommandLine::Authoring& a = commandLine.authoring;
    if (a.answerOf.empty()) return true;
    std::vector<RecordLoadProblem> problems;
    auto parent = RecordAssetFiles::ReadFile(a.answerOf, RecordAssetFiles::ResolverFor(session.Runtime().GetResources()),
                                             problems);
    for (const auto& p : problems) err << a.answerOf << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
    // One reported problem is enough to refuse the parent run, even when an asset came back with
    // it.
    if (!parent || !problems.empty() || parent->Timeline.Frames.empty()) {
        err << "railshot: --answer-of " << a.answerOf << ": not a run with frames\n";
        return false;
    }
    PlayerRealtimeController* realtime = choice.Player()->RealtimeController();
    realtime->ParentAsset = std::move(parent);
    realtime->RecordingAnswerText = a.answerText;
    return true;
}

bool RecordTool::SetUpBranch() {
    const std::string& guid = commandLine.authoring.branchGuid;
    if (guid.empty()) return true;
    std::vector<Maps::IMapObject*> objects;
    choice.Map()->gameObject().GetComponentsInChildren<Maps::IMapObject>(objects, true);
    for (Maps::IMapObject* object : objects) {
        auto* component = dynamic_cast<Engine::Component*>(object);
        // A matching guid alone does not end the search: an object without a Branch beside it is
        // passed over and the loop goes on.
        Branch* branch = component && object->Guid() == guid ? component->gameObject().GetComponent<Branch>() : nullptr;
        if (!branch) continue;
        choice.Player()->RealtimeController()->RecordingBranch = branch;
        return true;
    }
    err << "railshot: --branch " << guid << ": no map object of " << choice.Name() << " with that guid has a branch\n";
    return false;
}

void RecordTool::Finish() {
    // Flush comes before the reset, while the take is still held. A second call finds no recorder
    // and flushes nothing.
    if (recorder) recorder->Flush();
    recorder.reset();
    choice.Clear();
}

}  // namespace Classes::App
