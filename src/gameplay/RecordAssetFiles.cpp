/*
 * Connects run files to the resource system. Register hands over Locate, which picks the packed or
 * the JSON file for a path, and Load, which reads that file, checks its timeline and attaches the
 * runs its answers lead to. Those runs are requested from the same Resources by the resolver while
 * the first is still being read, so one load can set off others.
 */
#include "gameplay/RecordAssetFiles.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetCheck.h"

namespace Classes::Impl::Gameplay {
namespace {

bool ReadBytes(const std::filesystem::path& file, std::string& bytes) {
    // Binary mode keeps the bytes as they are on disk, so the size and stamp computed from them
    // agree with file_size.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg gives -1 on failure, which must not reach the resize.
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    return static_cast<bool>(in) || bytes.empty();
}

/// Whether the packed file was written from the JSON file as it is now. A packed file not
/// older than a JSON file of the recorded size is taken at once; otherwise (a checkout or a copy
/// writes files in any order) the JSON text's stamp decides.
bool PackedFrom(const std::filesystem::path& binary, const std::filesystem::path& json) {
    std::string header(RecordAssetBinary::HeaderSize, '\0');
    std::ifstream in(binary, std::ios::binary);
    // A packed file shorter than the header cannot prove its source, so the JSON file wins.
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return false;
    const RecordAssetBinary::Source source = RecordAssetBinary::SourceIn(header);
    std::error_code ec;
    const auto jsonSize = std::filesystem::file_size(json, ec);
    // The cheap tests come first: a missing stamp (as in version 1) or a different size settles it
    // without reading the JSON text.
    if (source.stamp == 0 || ec || jsonSize != source.size) return false;
    const auto binaryTime = std::filesystem::last_write_time(binary, ec);
    // A successful second call would clear ec and hide the failure of the first, so it is skipped
    // then.
    const auto jsonTime = ec ? binaryTime : std::filesystem::last_write_time(json, ec);
    if (!ec && binaryTime >= jsonTime) return true;
    return RecordAssetFiles::SourceOfFile(json) == source;
}

}  // namespace

RecordAssetBinary::Source RecordAssetFiles::SourceOfFile(const std::filesystem::path& jsonFile) {
    std::string text;
    // An unreadable file gives the zero source, which cannot equal a real one, as real stamps are
    // never 0.
    return ReadBytes(jsonFile, text) ? RecordAssetBinary::SourceOf(text) : RecordAssetBinary::Source{};
}

void RecordAssetFiles::Register() {
    Engine::Resources::RegisterFileFormat({"run", &Locate, &Load});
}

std::filesystem::path RecordAssetFiles::Locate(const std::filesystem::path& resourcesFolder, std::string_view path) {
    // The extension is appended to the text, so a dot within the resource path is kept.
    std::filesystem::path binary = resourcesFolder / (std::string(path) + std::string(BinaryExtension));
    std::filesystem::path json = resourcesFolder / (std::string(path) + std::string(JsonExtension));
    std::error_code ec;
    // With an error code, a missing file or folder counts as absent instead of throwing.
    bool hasBinary = std::filesystem::is_regular_file(binary, ec);
    bool hasJson = std::filesystem::is_regular_file(json, ec);
    if (hasBinary && hasJson) return PackedFrom(binary, json) ? binary : json;
    // A packed file on its own is taken without a source test, since there is nothing to compare
    // it with.
    if (hasBinary) return binary;
    if (hasJson) return json;
    return {};
}

std::shared_ptr<RecordAsset> RecordAssetFiles::ReadFile(const std::filesystem::path& file, const RunResolver& resolve,
                                                        std::vector<RecordLoadProblem>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problems.push_back({"/", std::filesystem::exists(file, ec) ? "not a file" : "no such file"});
        return nullptr;
    }
    std::string bytes;
    if (!ReadBytes(file, bytes)) {
        problems.push_back({"/", "cannot be read"});
        return nullptr;
    }
    // The content decides the format, not the extension.
    if (RecordAssetBinary::HasMagic(bytes)) return RecordAssetBinary::Read(bytes, resolve, problems);
    return RecordAssetJson::Read(bytes, resolve, problems);
}

std::shared_ptr<RecordAsset> RecordAssetFiles::Load(Engine::Resources& resources, const std::filesystem::path& file) {
    std::vector<RecordLoadProblem> problems;
    auto asset = ReadFile(file, ResolverFor(resources), problems);
    if (asset) RecordAssetCheck::Timeline(*asset, problems);
    // Any problem rejects the run, including those of the timeline check. Only the first is logged
    // in full; with three, the message ends in "(and 2 more problems)".
    if (!problems.empty()) {
        const auto& first = problems.front();
        std::string more = problems.size() > 1 ? fmt::format(" (and {} more problems)", problems.size() - 1) : "";
        Engine::Log::Error("{}: {}: {}{}; not loaded", file.string(), first.place, first.problem, more);
        return nullptr;
    }
    for (const auto& answer : asset->EndQuestion.Answers)
        if (answer.NextRecord) asset->AddDependency(answer.NextRecord);
    return asset;
}

RunResolver RecordAssetFiles::ResolverFor(Engine::Resources& resources) {
    // The resolver holds a reference to the resources and must not outlive them.
    return [&resources](const std::string& path, std::string& error) -> std::shared_ptr<RecordAsset> {
        auto loaded = resources.Load(path);
        // Casting a null pointer gives null as well, so `loaded` is tested first to tell a failed
        // load from a resource of another type.
        auto run = std::dynamic_pointer_cast<RecordAsset>(loaded);
        if (!loaded) error = "run '" + path + "' could not be loaded";
        else if (!run) error = "resource '" + path + "' is not a run";
        return run;
    };
}

}  // namespace Classes::Impl::Gameplay
