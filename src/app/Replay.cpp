/*
 * Converts a recorded session to and from JSON and keeps a bounded folder of such files. Loading
 * goes from the file's text through the parser to Validate, which fills the replay field by field
 * while checking it; the caller receives the replay only when no problem was found. Saving writes
 * the whole document and then prunes the folder, so the new file counts toward the limit. ToJson
 * and Validate must agree on keys and types, or saved replays stop loading.
 */
#include "app/Replay.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

#ifndef RAILSHOT_VERSION
#define RAILSHOT_VERSION "unknown"
#endif

namespace Classes::App {
namespace {

using Json = nlohmann::json;

/// Removes the oldest replays beyond `keep`. Names start with a sortable time stamp.
void Prune(const std::filesystem::path& folder, size_t keep) {
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and a failed removal is passed over.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (files.size() <= keep) return;
    std::sort(files.begin(), files.end());
    // Sorted names put the oldest first. With 23 files and a limit of 20, i + 20 < 23 holds for 0,
    // 1 and 2, so three files go.
    for (size_t i = 0; i + keep < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

/// Reads one field with its type checked; records the first problem.
class Reader {
public:
    Reader(const Json& doc, std::string& problem) : doc(doc), problem(problem) {}

    template <typename T>
    void Required(const char* key, T& out, bool (Json::*is)() const) {
        // Once a problem is set, later reads do nothing: the first failed read keeps its message
        // and the fields after it keep their defaults.
        if (!problem.empty()) return;
        // The presence test has to come first, since indexing a const JSON object with a missing
        // key is undefined behaviour.
        if (!doc.contains(key) || !(doc[key].*is)()) {
            problem = fmt::format("/{}: missing or of the wrong type", key);
            return;
        }
        out = doc[key].get<T>();
    }
    template <typename T>
    void Optional(const char* key, std::optional<T>& out, bool (Json::*is)() const) {
        // A missing key and an explicit null both mean "not set"; ToJson writes null for an empty
        // option, so the two directions match.
        if (!problem.empty() || !doc.contains(key) || doc[key].is_null()) return;
        T value{};
        Required(key, value, is);
        if (problem.empty()) out = value;
    }

private:
    const Json& doc;
    std::string& problem;
};

std::string Validate(const Json& doc, Replay& replay) {
    if (!doc.is_object()) return "/: expected a JSON object";
    std::string problem;
    Reader read(doc, problem);
    int format = 0;
    read.Required("replay", format, &Json::is_number_integer);
    // Tested before the remaining fields, so a replay of another format is reported as that and
    // not as a missing field.
    if (problem.empty() && format != Replay::FormatVersion)
        return fmt::format("/replay: format {} is not the supported {}", format, Replay::FormatVersion);
    read.Required("version", replay.version, &Json::is_string);
    // A seed of -1 parses as a signed number and is refused here, while the level below accepts
    // either sign.
    read.Required("seed", replay.seed, &Json::is_number_unsigned);
    read.Required("level", replay.level, &Json::is_number_integer);
    read.Required("map", replay.map, &Json::is_string);
    read.Required("store", replay.store, &Json::is_string);
    read.Optional("levelOption", replay.levelOption, &Json::is_number_integer);
    // Looks at the values ahead of the typed read so that the message can name the offending key;
    // the conversion to a string map would only throw.
    if (doc.contains("remote") && doc["remote"].is_object())
        for (const auto& [key, value] : doc["remote"].items())
            if (!value.is_string()) return fmt::format("/remote/{}: expected a string value", key);
    read.Required("remote", replay.remote, &Json::is_object);
    read.Required("testLoop", replay.testLoop, &Json::is_boolean);
    read.Optional("scenario", replay.scenario, &Json::is_number_integer);
    read.Required("input", replay.input, &Json::is_object);
    read.Required("frameDeltas", replay.frameDeltas, &Json::is_array);
    std::vector<float> screen;
    read.Required("screen", screen, &Json::is_array);
    if (!problem.empty()) return problem;
    // Both sizes must be above zero because recorded finger positions are fractions of them.
    if (screen.size() != 2 || !(screen[0] > 0) || !(screen[1] > 0)) return "/screen: expected [width, height] in pixels";
    replay.screenWidth = screen[0];
    replay.screenHeight = screen[1];
    // A zero length is accepted. For [0.016, -1] the message points at /frameDeltas/1.
    for (size_t i = 0; i < replay.frameDeltas.size(); ++i)
        if (!(replay.frameDeltas[i] >= 0)) return fmt::format("/frameDeltas/{}: expected seconds >= 0", i);
    return {};
}

}  // namespace

std::string BuildVersion() { return RAILSHOT_VERSION; }

Json Replay::ToJson() const {
    Json doc;
    doc["replay"] = FormatVersion;
    doc["version"] = version;
    doc["seed"] = seed;
    doc["level"] = level;
    doc["map"] = map;
    doc["store"] = store;
    doc["levelOption"] = levelOption ? Json(*levelOption) : Json();
    doc["remote"] = remote;
    doc["testLoop"] = testLoop;
    doc["scenario"] = scenario ? Json(*scenario) : Json();
    doc["screen"] = {screenWidth, screenHeight};
    doc["frameDeltas"] = frameDeltas;
    doc["input"] = input;
    return doc;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Engine::Log::Error("{}: the replay cannot be read", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        Engine::Log::Error("{}: /: malformed JSON", file.string());
        return std::nullopt;
    }
    Replay replay;
    std::string problem;
    // The type checks see only the outer value: "frameDeltas": ["x"] passes as an array, then the
    // conversion to floats throws and becomes an ordinary problem text here.
    try {
        problem = Validate(doc, replay);
    } catch (const nlohmann::json::exception& e) {
        problem = fmt::format("/: {}", e.what());
    }
    if (!problem.empty()) {
        Engine::Log::Error("{}: {}", file.string(), problem);
        return std::nullopt;
    }
    return replay;
}

bool Replay::Save(const std::filesystem::path& dataDirectory, const std::string& name) const {
    const std::filesystem::path folder = dataDirectory / Folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (name + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson().dump();
    // Failures to open or write stay in the stream's state, so this one test covers them together
    // with the flush, including a folder that could not be created.
    if (!out.flush()) {
        Engine::Log::Error("{}: the replay cannot be written", file.string());
        return false;
    }
    out.close();
    // Runs only after a successful write, so a failed save costs no older replay.
    Prune(folder, Kept);
    Engine::Log::Info("replay saved: {}", file.string());
    return true;
}

}  // namespace Classes::App
