/*
 * Turns argv into a CommandLine by binding most options straight to fields of one struct, which
 * CLI11 fills while it parses. All options and subcommands are declared first and parsed once; the
 * steps after the parse do what a binding cannot, namely naming the chosen tool and splitting the
 * --remote pairs. The caller gets either the filled struct or nullopt with exitCode set. The
 * subcommands write to the same tool fields, which works because at most one of them is accepted.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "core/CrossSession.h"

namespace Classes::App {
namespace {

// CLI11 keeps references to the fields of `a` and writes them only during the parse, so the struct
// must outlive this call and stay in place until then.
void AddAuthoringOptions(CLI::App& app, CommandLine::Authoring& a) {
    CLI::Option* record =
        app.add_option("--record", a.recordMap, "the authoring tool: live control and recording of a run on MAP");
    app.add_option("--out", a.outFile, "with --record: the run file to write (default DATA-DIR/takes/MAP-takeN.run.json)")
        ->needs(record);
    // Requirements chain: --answer needs --answer-of, which needs --record, so an answer label
    // without a recording is refused at parse time and the tools need not check for it.
    CLI::Option* answerOf =
        app.add_option("--answer-of", a.answerOf, "with --record: record the run of an answer, continuing run FILE")
            ->needs(record);
    app.add_option("--answer", a.answerText, "with --answer-of: the label of that answer")->needs(answerOf);
    app.add_option("--branch", a.branchGuid, "with --record: record the run of the branch of map object GUID")
        ->needs(record);
    CLI::Option* run = app.add_option("--run", a.runFile, "play this run (a take) instead of each map's own");
    // Not the --map of the subcommands, which fills toolMap; this one belongs to the game itself
    // and has to stand before any subcommand name.
    app.add_option("--map", a.mapName, "play map NAME (BuildMaps/NAME) instead of the stored level")
        ->excludes(record);
    run->excludes(record);
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode) {
    CommandLine c;
    CLI::App app{"Railshot: a first-person rail shooter and the authoring tool of its runs"};
    app.add_flag("--headless", c.headless, "no window and no audio device, on the virtual clock");
    app.add_flag("--fixed-step", c.fixedStep,
                 "a window on the virtual clock, 1/60 s a frame: --frames and --screenshot meet the same moment");
    // Zero passes the check and differs from leaving the option out, because the field is an
    // optional: with --frames 0 a headless run sets up and finishes without playing a frame, while
    // no --frames gives the mode's own default.
    app.add_option("--frames", c.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--level", c.level, "store N as the level number before start-up")
        ->check(CLI::Range(0, Core::CrossSession::MaxLevelNumber));
    app.add_option("--trace", c.traceFile, "write every hub event as a JSON line to FILE");
    app.add_option("--data-dir", c.dataDir, "where the settings store, user art and reports live");
    app.add_option("--input", c.inputFile, "scripted input (taps, drags, keys at frame numbers)");
    app.add_option("--screenshot", c.screenshotFile, "save what the window shows as PNG after the last frame");
    // The callback runs inside app.parse, and its ValidationError is a ParseError, so a bad size
    // ends in the same catch as every other usage error.
    app.add_option_function<std::string>(
           "--window-size",
           [&c](const std::string& size) {
               int w = 0, h = 0;
               char x = 0;
               // For "720x1560" sscanf fills 720, 'x' and 1560 and returns 3. "720" returns 1,
               // "720*1560" returns 3 but fails on the separator, and "0x720" fails on the width.
               // The two fields are written only after all checks, so the defaults are never half
               // replaced.
               if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0)
                   throw CLI::ValidationError("--window-size", "expected WIDTHxHEIGHT, for example 720x1560");
               c.windowWidth = w;
               c.windowHeight = h;
           },
           "the window's size in pixels, WIDTHxHEIGHT (default 1280x720)");
    // Collected raw in a local, since the pairs can only be split once the parse has succeeded.
    std::vector<std::string> remote;
    app.add_option("--remote", remote, "a remote configuration value KEY=VALUE (repeatable)");
    app.add_option("--remote-config", c.remoteConfigFile, "remote configuration values from a JSON file");
    app.add_flag("--test-loop", c.testLoop,
                 "the test lab's launch request: the game plays itself (headless: until the first level ends)");
    app.add_option("--scenario", c.scenario,
                   "the test lab's scenario with --test-loop: 1 as stored, 2 effects off, 3 from the 16th level");
    app.add_option("--seed", c.seed,
                   "start the random generators from N (headless default: a fixed seed; a window: a fresh one)");
    app.add_option("--replay", c.replayFile,
                   "play a saved replay back headless (with --trace, the trace of the recorded play)");
    AddAuthoringOptions(app, c.authoring);
    app.add_flag("-v,--verbose", c.verbose, "print information lines of the log too");
    CLI::App* lint = app.add_subcommand("run-lint", "check recorded run files; exit code 1 when any problem is found");
    lint->add_option("files", c.toolFiles, "run files (.run.json or .run)")->required();
    lint->add_option("--map", c.toolMap, "also check that the run's guids name objects of map NAME");
    CLI::App* pack = app.add_subcommand("run-pack", "write the packed FILE.run next to each FILE.run.json");
    pack->add_option("files", c.toolFiles, "JSON run files")->required();
    CLI::App* bake = app.add_subcommand("run-bake-doors", "play a run on its map and bake the motions of its doors into it");
    bake->add_option("file", c.toolFiles, "the JSON run file (FILE.run.json), rewritten in place")->required()->expected(1);
    bake->add_option("--map", c.toolMap, "the map NAME the run belongs to (BuildMaps/NAME)")->required();
    CLI::App* stats = app.add_subcommand("stats", "summarise the analytics of the data folder, with charts");
    stats->add_option("-o,--output", c.toolOutput, "write the report as a self-contained page (.html) or a picture (.png)");
    stats->fallthrough();  // --data-dir after the command name
    CLI::App* plot = app.add_subcommand("run-plot", "draw a run from above on its map as a PNG picture");
    // required() with expected(1) limits the shared vector to exactly one file, which is what lets
    // Main call toolFiles.front() for this tool without checking for an empty list.
    plot->add_option("file", c.toolFiles, "the run file (.run.json or .run)")->required()->expected(1);
    plot->add_option("--map", c.toolMap, "the map NAME the run belongs to (BuildMaps/NAME)")->required();
    plot->add_option("-o,--output", c.toolOutput, "the PNG file to write")->required();
    // Zero is allowed because no subcommand means the game: `tool` then stays empty and Main goes
    // on to the playing modes.
    app.require_subcommand(0, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here as an exception too. exit() prints the help or the error text and
        // returns the matching code, 0 for help and non-zero for a usage error.
        exitCode = app.exit(e);
        return std::nullopt;
    }
    // parsed() has an answer only after the parse. The strings must match the ones Main compares
    // with.
    if (lint->parsed()) c.tool = "run-lint";
    if (pack->parsed()) c.tool = "run-pack";
    if (bake->parsed()) c.tool = "run-bake-doors";
    if (stats->parsed()) c.tool = "stats";
    if (plot->parsed()) c.tool = "run-plot";
    for (const auto& pair : remote) {
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c", and "a=" gives an
        // empty value. An empty key, as in "=b", is refused. Pairs keep their order, so a repeated
        // key is applied in the order typed.
        auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "--remote %s: expected KEY=VALUE\n", pair.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        c.remoteValues.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    }
    return c;
}

}  // namespace Classes::App
