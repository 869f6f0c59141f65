#pragma once
// Resources by path ("BuildMaps/map01", "EnemyHealthManager", "Skins/Custom/...") from
// content/Resources/<path>.json: template trees (prefabs) and data assets. Assets of a file
// format of their own (registered AssetFileFormats) are looked for first. Loaded once and
// cached; UnloadUnusedAssets drops what nothing holds any more.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Asset.h"
#include "engine/Prefab.h"

namespace Engine {

class Resources;

/// Assets stored in a file format of their own instead of a template file.
struct AssetFileFormat {
    std::string name;
    /// The file holding resource `path` below `resourcesFolder` in this format, or empty when
    /// there is none.
    std::function<std::filesystem::path(const std::filesystem::path& resourcesFolder, std::string_view path)> locate;
    /// The asset in `file`, or null after one error line that names the file.
    std::function<std::shared_ptr<Asset>(Resources& resources, const std::filesystem::path& file)> load;
};

class Resources {
public:
    /// For every Resources: formats are tried in registration order, before <path>.json. A
    /// format of the same name is replaced.
    static void RegisterFileFormat(AssetFileFormat format);

    explicit Resources(std::filesystem::path contentDirectory);
    ~Resources();

    static std::filesystem::path DefaultContentDirectory();
    const std::filesystem::path& ContentDirectory() const { return contentDirectory; }
    std::filesystem::path ResourceFile(std::string_view path) const;

    /// The asset at `path` (a prefab or a data asset), or null with one error line when the
    /// file is missing or invalid (a missing file is reported only when `reportMissing`).
    std::shared_ptr<Asset> Load(std::string_view path, bool reportMissing = true);
    bool Exists(std::string_view path) const;
    std::shared_ptr<Prefab> LoadPrefab(std::string_view path, bool reportMissing = true);
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view path, bool reportMissing = true) {
        return std::dynamic_pointer_cast<T>(Load(path, reportMissing));
    }

    /// Drops every cached asset that only the cache holds; returns how many.
    int UnloadUnusedAssets();
    size_t CachedCount() const { return cache.size(); }
    bool IsCached(std::string_view path) const { return cache.count(std::string(path)) > 0; }
    /// Whether `path` is being loaded right now (a file that names it would include itself).
    bool IsLoading(std::string_view path) const {
        return std::find(loading.begin(), loading.end(), path) != loading.end();
    }

private:
    std::filesystem::path contentDirectory;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;
    std::vector<std::string> loading;  // paths being loaded, to catch nesting cycles

    /// The file holding `path` and the format that reads it (null: a template file).
    std::pair<std::filesystem::path, const AssetFileFormat*> FindFile(std::string_view path) const;
};

}  // namespace Engine
