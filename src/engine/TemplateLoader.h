#pragma once
// Reads authored content files into object trees and assets:
//   prefab / map template:  {"object": ENTRY}
//   data asset:             {"asset": "TypeName", "fields": {...}}
//   scene:                  {"objects": [ENTRY, ...]}
// ENTRY = {"name", "id", "active", "tag", "layer", "position", "rotation", "scale",
//          "components": [{"type", "enabled", "fields": {...}}], "children": [ENTRY, ...]}
// or a nested prefab: {"prefab": "Path", ...the same keys, "overrides":
//          [{"path": "Child/Sub", "active", "components": [...]}]} where components of a type
// the instance already has override its fields, others are added.
// Field references: {"ref": "id"} or {"ref": "id/Child/Path", "type": "Component"} for
// objects of the same file, {"asset": "Path"} for the root of another template.
// A file with any problem is not loaded at all: one error line names the file, the place in
// it (a JSON pointer) and the problem. The one exception is an entry of a list field that names
// a resource missing from content (or unusable itself): that entry is left out with its own
// error line and the rest of the file loads, so one lost weapon or shop item costs only itself.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class Asset;
class GameObject;
class Resources;

struct LoadedObjects {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::shared_ptr<Asset>> dependencies;
};

class TemplateLoader {
public:
    /// A prefab or data asset from `file`; null after one error line.
    static std::shared_ptr<Asset> LoadAssetFile(Resources& resources, const std::filesystem::path& file);
    /// The root objects of a scene file (in no scene yet); empty after one error line.
    static std::optional<LoadedObjects> LoadSceneFile(Resources& resources, const std::filesystem::path& file);
};

}  // namespace Engine
