#pragma once
// `--run FILE` and `--map NAME`: the game plays map NAME (else the stored level's map) with
// run FILE (else the map's own run), so an author sees a take at once.
#include <ostream>

#include "app/CommandLine.h"
#include "app/MapChoice.h"

namespace Classes::App {

class GameSession;

class TakePlayback {
public:
    explicit TakePlayback(const CommandLine& commandLine, std::ostream& err);
    ~TakePlayback();
    TakePlayback(const TakePlayback&) = delete;
    TakePlayback& operator=(const TakePlayback&) = delete;

    /// Whether the command line asks for it.
    static bool IsRequested(const CommandLine& commandLine);
    /// 0, or the exit code after an error line (2 for an unknown map, 1 for a bad run).
    int Prepare(GameSession& session);
    /// The session is closing: lets go of the map template.
    void Finish() { choice.Clear(); }

private:
    CommandLine::Authoring options;
    std::ostream& err;
    MapChoice choice;
};

}  // namespace Classes::App
