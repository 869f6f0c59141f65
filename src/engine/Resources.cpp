/*
 * Turns a resource path into a shared asset. Load answers from the cache first; otherwise FindFile
 * picks a file, the matching format or TemplateLoader reads it, and the result is cached under its
 * path. A loader gets this Resources and may load further paths through it, so the stack of paths
 * in progress is what ends a cycle. The format list serves every Resources, while each cache
 * belongs to one.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TemplateLoader.h"

namespace Engine {
namespace {

// Made on the first call, so a format can be registered during static initialisation, whatever
// order the source files initialise in.
std::vector<AssetFileFormat>& FileFormats() {
    static std::vector<AssetFileFormat> formats;
    return formats;
}

}  // namespace

// A replaced format keeps its place in the search order. FindFile hands out pointers into this
// list, so formats must not be registered while a load is running.
void Resources::RegisterFileFormat(AssetFileFormat format) {
    auto& formats = FileFormats();
    for (auto& f : formats) {
        if (f.name == format.name) {
            f = std::move(format);
            return;
        }
    }
    formats.push_back(std::move(format));
}

// The fallback path is returned unchecked, so callers must test that the file exists.
std::pair<std::filesystem::path, const AssetFileFormat*> Resources::FindFile(std::string_view path) const {
    for (const auto& format : FileFormats()) {
        auto file = format.locate(contentDirectory / "Resources", path);
        if (!file.empty()) return {std::move(file), &format};
    }
    return {ResourceFile(path), nullptr};
}

Resources::Resources(std::filesystem::path contentDirectory_) : contentDirectory(std::move(contentDirectory_)) {}

Resources::~Resources() = default;

std::filesystem::path Resources::DefaultContentDirectory() {
    if (const char* env = std::getenv("RAILSHOT_CONTENT"); env && *env) return env;
    return RAILSHOT_CONTENT_DIR;
}

std::filesystem::path Resources::ResourceFile(std::string_view path) const {
    return contentDirectory / "Resources" / (std::string(path) + ".json");
}

bool Resources::Exists(std::string_view path) const {
    std::error_code ec;
    return IsCached(path) || std::filesystem::is_regular_file(FindFile(path).first, ec);
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, bool reportMissing) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Paths name files below the content folder only.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/' ||
        path.find('\\') != std::string_view::npos) {
        Log::Error("resource path '{}' is not a path below the content folder", path);
        return nullptr;
    }
    // An asset enters the cache only once it is complete. If A names B and B names A, the second
    // request for A misses the cache but finds A in the stack.
    if (IsLoading(path)) {
        Log::Error("resource '{}' includes itself", path);
        return nullptr;
    }
    auto [file, format] = FindFile(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (reportMissing) Log::Error("{}: resource '{}' not found", file.string(), path);
        return nullptr;
    }
    loading.emplace_back(path);
    auto asset = format ? format->load(*this, file) : TemplateLoader::LoadAssetFile(*this, file);
    loading.pop_back();
    // Failures are not cached, so a later Load tries the file again.
    if (!asset) return nullptr;
    asset->path = std::string(path);
    if (auto* prefab = dynamic_cast<Prefab*>(asset.get()); prefab && prefab->Root()) {
        // A template's root object is named after its file.
        auto slash = path.rfind('/');
        prefab->Root()->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    }
    cache.emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<Prefab> Resources::LoadPrefab(std::string_view path, bool reportMissing) {
    auto asset = Load(path, reportMissing);
    auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
    if (asset && !prefab) Log::Error("resource '{}' is a {}, not a template", path, asset->GetTypeInfo().name);
    return prefab;
}

// If "b" holds the last outside reference to "a", the first pass skips "a", then erases "b"; the
// second erases "a", the third changes nothing, and the result is 2.
int Resources::UnloadUnusedAssets() {
    // Unloading one asset may release the last hold on its dependencies: repeat until stable.
    int unloaded = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                ++unloaded;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return unloaded;
}

}  // namespace Engine
