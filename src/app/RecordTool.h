#pragma once
// `railshot --record MAP [--out FILE] [--answer-of RUN --answer TEXT] [--branch GUID]`: the
// authoring tool. MAP's player is driven live (keyboard and mouse, or --input) and records
// takes; F4 saves one as a run file, R starts a new take. The recording character cannot die.
#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "app/MapChoice.h"

namespace Classes::App {

class GameSession;
class TakeRecorder;

class RecordTool {
public:
    RecordTool(const CommandLine& commandLine, std::ostream& out, std::ostream& err);
    ~RecordTool();
    RecordTool(const RecordTool&) = delete;
    RecordTool& operator=(const RecordTool&) = delete;

    /// Sets the started session up for recording: 0, or the exit code after an error line.
    int Prepare(GameSession& session);
    /// The session is closing: a take still being recorded is kept in its autosave file, and
    /// what lives in the session's runtime is let go.
    void Finish();
    const TakeRecorder* Recorder() const { return recorder.get(); }

private:
    bool SetUpAnswer(GameSession& session);
    bool SetUpBranch();

    CommandLine commandLine;
    std::ostream& out;
    std::ostream& err;
    MapChoice choice;
    std::unique_ptr<TakeRecorder> recorder;
};

}  // namespace Classes::App
