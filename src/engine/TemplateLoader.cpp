/*
 * Turns JSON content files into assets or object trees, in two passes. A TreeBuilder first creates
 * objects and components from the entries, noting ids and field lists; ReadAllFields then fills
 * the fields, with the builder resolving references to objects and other resources. Problems are
 * gathered along the way instead of stopping the load, and RefusedFor decides at the end whether
 * the result is kept. Both public functions run inside Guarded, which turns an exception of the
 * JSON library into an empty result. The parsed document must outlive the second pass, because the
 * recorded fields point into it.
 */
#include "engine/TemplateLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/JsonFieldReader.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

namespace Engine {
namespace {

using nlohmann::json;

struct ParsedFile {
    json document;
    std::string error;  // empty when parsed
};

// Failure is told by the text in `error`, not by the document: an unreadable file or a failed
// parse gives a null document, and callers test `error` first.
ParsedFile ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, "cannot be read"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string error;
    auto document = ParseJson(buffer.str(), error);
    return {document ? std::move(*document) : json(), document ? "" : error};
}

// Needs at least one problem, as it reads the front. With three problems the line gives the first
// one's place and text followed by "(and 2 more problems)"; an empty place is shown as "/".
void ReportProblems(const std::filesystem::path& file, const std::vector<LoadProblem>& problems) {
    const LoadProblem& first = problems.front();
    std::string more = problems.size() > 1 ? fmt::format(" (and {} more problems)", problems.size() - 1) : "";
    Log::Error("{}: {}: {}{}; not loaded", file.string(), first.place.empty() ? "/" : first.place, first.problem,
               more);
}

/// True when a problem refuses the file (its one error line logged). Otherwise each list entry
/// left out for an unavailable resource gets its own error line and the file loads.
bool RefusedFor(const std::filesystem::path& file, const std::vector<LoadProblem>& problems) {
    std::vector<LoadProblem> refusing;
    std::copy_if(problems.begin(), problems.end(), std::back_inserter(refusing),
                 [](const LoadProblem& p) { return !p.entryDropped; });
    if (!refusing.empty()) {
        ReportProblems(file, refusing);
        return true;
    }
    for (const LoadProblem& p : problems)
        Log::Error("{}: {}: {}; the entry is left out", file.string(), p.place, p.problem);
    return false;
}

/// Builds object trees from entries, then reads fields once every object of the file exists,
/// so references may point forwards.
class TreeBuilder final : public ReferenceResolver {
public:
    explicit TreeBuilder(Resources& resources) : resources(resources) {}

    // Gives null only for an entry that is not an object or whose prefab is unusable, each time
    // with a problem recorded. Other mistakes are noted and building goes on, so a returned tree
    // is no proof of a good entry. `place` grows with the recursion: the second child of the first
    // scene object is "/objects/0/children/1".
    std::unique_ptr<GameObject> Build(const json& entry, const std::string& place) {
        if (!entry.is_object()) {
            Problem(place, std::string("expected an object entry, found ") + entry.type_name());
            return nullptr;
        }
        std::unique_ptr<GameObject> object;
        if (entry.contains("prefab")) {
            object = BuildPrefabInstance(entry, place);
            if (!object) return nullptr;
        } else {
            object = std::make_unique<GameObject>("GameObject");
            ReadComponents(*object, entry, place, false);
        }
        // Comes after the prefab copy is made, so the entry's own name, position and other
        // settings replace the copied ones.
        ReadObjectSettings(*object, entry, place);
        if (auto it = entry.find("children"); it != entry.end()) {
            if (!it->is_array()) {
                Problem(place + "/children", "expected an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    auto child = Build((*it)[i], place + "/children/" + std::to_string(i));
                    if (child) object->AdoptChild(std::move(child));
                }
            }
        }
        return object;
    }

    /// Reads every recorded field list; call once the whole file has been built.
    void ReadAllFields() {
        // Runs in the order of recording. For a prefab instance the entry's `components` were
        // recorded before its `overrides`, so where both set a field of the same component, the
        // override is read last and stays.
        for (auto& p : pendingFields) {
            Component* c = p.component;
            ReadFields(*p.fields, p.place, *this, problems,
                       [](void* o, FieldVisitor& v) { static_cast<Component*>(o)->Visit(v); }, c);
        }
    }

    std::vector<LoadProblem> problems;
    std::vector<std::shared_ptr<Asset>> dependencies;

    // ReferenceResolver
    Object* ResolveObject(std::string_view ref, std::string_view componentType, const RefTarget& target,
                          std::string& error) override {
        // "door/Hinge/Pin" splits at the first slash into id "door" and child path "Hinge/Pin".
        // Without a slash, find gives npos and substr takes the whole text as the id.
        auto slash = ref.find('/');
        std::string id(ref.substr(0, slash));
        auto it = ids.find(id);
        if (it == ids.end()) {
            error = "no object with id '" + id + "' in this file";
            return nullptr;
        }
        GameObject* object = it->second;
        if (slash != std::string_view::npos) {
            object = object->FindChild(ref.substr(slash + 1));
            if (!object) {
                error = "'" + std::string(ref) + "' names no child object";
                return nullptr;
            }
        }
        Object* found = nullptr;
        if (!componentType.empty()) {
            const TypeInfo* type = TypeRegistry::Find(componentType);
            if (!type) {
                error = "unknown component type '" + std::string(componentType) + "'";
                return nullptr;
            }
            // Types are compared by TypeInfo address, so a base type's name does not find a
            // derived component. The loop has no early exit: among several accepted components the
            // last one wins.
            for (auto& c : object->Components())
                if (&c->GetTypeInfo() == type && target.accepts(c.get())) found = c.get();
        } else {
            found = target.fromGameObject(*object);
        }
        if (!found) error = "'" + std::string(ref) + "' has no " + std::string(target.typeName);
        return found;
    }

    std::shared_ptr<Asset> ResolveAsset(std::string_view path, ResolveError& error) override {
        auto asset = NestedLoad<Asset>(path, error);
        if (!asset) {
            error.text = "resource '" + std::string(path) + "' " + error.text;
            return nullptr;
        }
        dependencies.push_back(asset);
        return asset;
    }

private:
    // Holds raw pointers: the component is owned by its object in the tree and the fields by the
    // parsed document, so both must stay alive until ReadAllFields. Build keeps to this by
    // returning null only before any component of that entry is recorded.
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string place;
    };

    void Problem(std::string place, std::string problem) { problems.push_back({std::move(place), std::move(problem)}); }

    /// A file this one names. Why it is missing or includes itself is this file's problem, at
    /// its place here, in this file's one error line.
    template <typename T>
    std::shared_ptr<T> NestedLoad(std::string_view path, ResolveError& error) {
        // Tested before Load, which would otherwise start on a file that is still being read
        // further up the call chain. Only the "not found" and "could not be loaded" results set
        // the second member of ResolveError; a self-include or a wrong type does not.
        if (resources.IsLoading(path)) {
            error.text = "includes itself";
            return nullptr;
        }
        if (!resources.Exists(path)) {
            error = {"not found", true};
            return nullptr;
        }
        auto asset = resources.Load(path, false);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed)
            error = asset ? ResolveError{"is a " + std::string(asset->GetTypeInfo().name) + ", not a template"}
                          : ResolveError{"could not be loaded", true};
        return typed;
    }

    void ReadObjectSettings(GameObject& object, const json& entry, const std::string& place) {
        static const char* known[] = {"name", "id", "active", "tag", "layer", "position", "rotation", "scale",
                                      "components", "children", "prefab", "overrides"};
        // An unlisted key is a problem like any other, so a misspelt "postion" refuses the file
        // instead of being ignored.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                Problem(place + "/" + it.key(), "unknown key");
        }
        if (auto it = entry.find("name"); it != entry.end()) {
            if (it->is_string()) object.SetName(it->get<std::string>());
            else Problem(place + "/name", "expected a string");
        }
        // emplace keeps the first owner of an id, and a second use is reported. The stored pointer
        // stays valid while the tree is put together, since moving a unique_ptr leaves the object
        // in place.
        if (auto it = entry.find("id"); it != entry.end()) {
            if (!it->is_string()) Problem(place + "/id", "expected a string");
            else if (!ids.emplace(it->get<std::string>(), &object).second)
                Problem(place + "/id", "duplicate id '" + it->get<std::string>() + "'");
        }
        if (auto it = entry.find("active"); it != entry.end()) {
            if (it->is_boolean()) object.SetActive(it->get<bool>());
            else Problem(place + "/active", "expected a boolean");
        }
        if (auto it = entry.find("tag"); it != entry.end()) {
            if (it->is_string()) object.SetTag(it->get<std::string>());
            else Problem(place + "/tag", "expected a string");
        }
        if (auto it = entry.find("layer"); it != entry.end()) {
            // The integer test comes first, as get<int> would cut 1.5 to 1 and throw on a string.
            // 31 is accepted, 32 is not.
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) object.SetLayer(it->get<int>());
            else Problem(place + "/layer", "expected a layer number 0..31");
        }
        Transform& t = object.transform();
        float f[4];
        if (auto it = entry.find("position"); it != entry.end()) {
            if (it->size() == 3 && ReadFloatArray(*it, f, 3)) t.SetLocalPosition({f[0], f[1], f[2]});
            else Problem(place + "/position", "expected [x, y, z]");
        }
        if (auto it = entry.find("rotation"); it != entry.end()) {
            // The length picks the form: [0, 90, 0] is read as Euler degrees, [0, 0, 0, 1] as a
            // quaternion with w last.
            if (it->size() == 3 && ReadFloatArray(*it, f, 3)) t.SetLocalRotation(Rotation::Euler(f[0], f[1], f[2]));
            else if (it->size() == 4 && ReadFloatArray(*it, f, 4)) t.SetLocalRotation(Quat(f[0], f[1], f[2], f[3]));
            else Problem(place + "/rotation", "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        }
        if (auto it = entry.find("scale"); it != entry.end()) {
            if (it->size() == 3 && ReadFloatArray(*it, f, 3)) t.SetLocalScale({f[0], f[1], f[2]});
            else Problem(place + "/scale", "expected [x, y, z]");
        }
    }

    /// `overrideExisting`: a component of a type the object already has gets its fields
    /// overridden instead of a second component (nested prefab instances).
    void ReadComponents(GameObject& object, const json& entry, const std::string& place, bool overrideExisting) {
        auto it = entry.find("components");
        if (it == entry.end()) return;
        if (!it->is_array()) {
            Problem(place + "/components", "expected an array");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const json& c = (*it)[i];
            std::string cplace = place + "/components/" + std::to_string(i);
            // The order of the tests matters: operator[] on a const json must not be used with a
            // key that is absent, so contains has to come first. A bad entry is skipped and the
            // rest are still examined.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Problem(cplace, "expected {\"type\": name, \"fields\": {...}}");
                continue;
            }
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || type->kind != TypeKind::Component) {
                Problem(cplace + "/type", "unknown component type '" + typeName + "'");
                continue;
            }
            for (auto k = c.begin(); k != c.end(); ++k)
                if (k.key() != "type" && k.key() != "fields" && k.key() != "enabled")
                    Problem(cplace + "/" + k.key(), "unknown key");
            Component* component = nullptr;
            // A Transform entry configures the one the object already has, whatever
            // `overrideExisting` says, so it never adds a second.
            if (type == &Transform::StaticType()) {
                component = &object.transform();
            } else if (overrideExisting) {
                // If the object has several components of this type, the loop ends on the last,
                // and that one is overridden.
                for (auto& existing : object.Components())
                    if (&existing->GetTypeInfo() == type) component = existing.get();
            }
            if (!component) {
                // A type without a create function can still be listed to override an existing
                // component; it is refused only when a new one is needed.
                if (!type->create) {
                    Problem(cplace + "/type", "component type '" + typeName + "' cannot be created");
                    continue;
                }
                component = object.AttachComponent(std::unique_ptr<Component>(static_cast<Component*>(type->create())));
            }
            if (auto e = c.find("enabled"); e != c.end()) {
                if (e->is_boolean()) component->SetEnabled(e->get<bool>());
                else Problem(cplace + "/enabled", "expected a boolean");
            }
            if (auto f = c.find("fields"); f != c.end()) pendingFields.push_back({component, &*f, cplace + "/fields"});
        }
    }

    // Clones the prefab, applies `components` to the instance root, then the overrides. Build adds
    // the entry's own children only after this returns, so an override path can reach the prefab's
    // children but not those.
    std::unique_ptr<GameObject> BuildPrefabInstance(const json& entry, const std::string& place) {
        const json& path = entry["prefab"];
        if (!path.is_string()) {
            Problem(place + "/prefab", "expected a resource path");
            return nullptr;
        }
        ResolveError error;
        auto prefab = NestedLoad<Prefab>(path.get<std::string>(), error);
        // A prefab that loaded but has no root leaves the error text empty, which is what selects
        // "has no object".
        if (!prefab || !prefab->Root()) {
            Problem(place + "/prefab", "prefab '" + path.get<std::string>() + "' " + (error.text.empty() ? "has no object" : error.text));
            return nullptr;
        }
        dependencies.push_back(prefab);
        // The loaded prefab may be shared, so changes go into a copy and its Root stays as loaded.
        auto object = CloneTree(*prefab->Root());
        ReadComponents(*object, entry, place, true);
        if (auto it = entry.find("overrides"); it != entry.end()) {
            if (!it->is_array()) {
                Problem(place + "/overrides", "expected an array");
            } else {
                for (size_t i = 0; i < it->size(); ++i) ApplyOverride(*object, (*it)[i], place + "/overrides/" + std::to_string(i));
            }
        }
        return object;
    }

    void ApplyOverride(GameObject& instance, const json& o, const std::string& place) {
        if (!o.is_object()) {
            Problem(place, "expected an object");
            return;
        }
        GameObject* target = &instance;
        // A missing or empty path means the instance root itself; "Child/Sub" is looked up from
        // there.
        if (auto p = o.find("path"); p != o.end()) {
            if (!p->is_string()) {
                Problem(place + "/path", "expected a child path");
                return;
            }
            if (!p->get<std::string>().empty()) target = instance.FindChild(p->get<std::string>());
            if (!target) {
                Problem(place + "/path", "the prefab has no child '" + p->get<std::string>() + "'");
                return;
            }
        }
        for (auto k = o.begin(); k != o.end(); ++k)
            if (k.key() != "path" && k.key() != "active" && k.key() != "components")
                Problem(place + "/" + k.key(), "unknown key");
        if (auto a = o.find("active"); a != o.end()) {
            if (a->is_boolean()) target->SetActive(a->get<bool>());
            else Problem(place + "/active", "expected a boolean");
        }
        ReadComponents(*target, o, place, true);
    }

    Resources& resources;
    // Holds the ids of this file alone: each file has its own builder, so an object inside a
    // nested prefab is reached as "id/Child", through the id of the instance entry.
    std::map<std::string, GameObject*, std::less<>> ids;
    std::vector<PendingFields> pendingFields;
};

std::shared_ptr<Asset> LoadDataAsset(Resources& resources, const json& document, const std::filesystem::path& file) {
    std::vector<LoadProblem> problems;
    const json& typeName = document["asset"];
    const TypeInfo* type = typeName.is_string() ? TypeRegistry::Find(typeName.get<std::string>()) : nullptr;
    if (!type || type->kind != TypeKind::Asset || !type->create) {
        problems.push_back({"/asset", "unknown asset type " + typeName.dump()});
        ReportProblems(file, problems);
        return nullptr;
    }
    std::shared_ptr<Asset> asset(static_cast<Asset*>(type->create()));
    // Serves only to resolve references. No object is built, so its id map is empty and an object
    // reference fails, while asset references work and collect dependencies.
    TreeBuilder resolver(resources);
    for (auto k = document.begin(); k != document.end(); ++k)
        if (k.key() != "asset" && k.key() != "fields") problems.push_back({"/" + k.key(), "unknown key"});
    if (auto f = document.find("fields"); f != document.end())
        ReadFields(*f, "/fields", resolver, problems, [](void* o, FieldVisitor& v) { static_cast<Asset*>(o)->Visit(v); },
                   asset.get());
    problems.insert(problems.end(), resolver.problems.begin(), resolver.problems.end());
    if (RefusedFor(file, problems)) return nullptr;
    for (auto& d : resolver.dependencies) asset->AddDependency(d);
    return asset;
}

std::shared_ptr<Asset> LoadAsset(Resources& resources, const std::filesystem::path& file) {
    ParsedFile parsed = ParseFile(file);
    if (!parsed.error.empty()) {
        Log::Error("{}: {}; not loaded", file.string(), parsed.error);
        return nullptr;
    }
    const json& doc = parsed.document;
    // "asset" is tested first, so a file with both keys is treated as a data asset, and its
    // "object" is then refused as an unknown key.
    if (doc.is_object() && doc.contains("asset")) return LoadDataAsset(resources, doc, file);
    if (!doc.is_object() || !doc.contains("object")) {
        Log::Error("{}: /: expected {{\"object\": ...}} or {{\"asset\": type, \"fields\": ...}}; not loaded", file.string());
        return nullptr;
    }
    TreeBuilder builder(resources);
    for (auto k = doc.begin(); k != doc.end(); ++k)
        if (k.key() != "object") builder.problems.push_back({"/" + k.key(), "unknown key"});
    auto root = builder.Build(doc["object"], "/object");
    builder.ReadAllFields();
    if (!root && builder.problems.empty()) builder.problems.push_back({"/object", "no object"});
    if (RefusedFor(file, builder.problems) || !root) return nullptr;
    auto prefab = std::make_shared<Prefab>(std::move(root));
    for (auto& d : builder.dependencies) prefab->AddDependency(d);
    return prefab;
}

std::optional<LoadedObjects> LoadScene(Resources& resources, const std::filesystem::path& file) {
    ParsedFile parsed = ParseFile(file);
    if (!parsed.error.empty()) {
        Log::Error("{}: {}; not loaded", file.string(), parsed.error);
        return std::nullopt;
    }
    const json& doc = parsed.document;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("{}: /objects: expected an array of objects; not loaded", file.string());
        return std::nullopt;
    }
    TreeBuilder builder(resources);
    LoadedObjects loaded;
    const json& objects = doc["objects"];
    // A bad entry does not end the loop, so problems in later objects are counted as well, and the
    // index in each place stays that of the file.
    for (size_t i = 0; i < objects.size(); ++i) {
        auto root = builder.Build(objects[i], "/objects/" + std::to_string(i));
        if (root) loaded.roots.push_back(std::move(root));
    }
    // Waits for the last root, so a field of object 0 may refer to an id in object 2.
    builder.ReadAllFields();
    if (RefusedFor(file, builder.problems)) return std::nullopt;
    loaded.dependencies = std::move(builder.dependencies);
    return loaded;
}

/// The walkers check every value before reading it; should the library still object to
/// something, that is this file's one error line too, never an abort.
template <typename Load>
auto Guarded(const std::filesystem::path& file, Load&& load) -> decltype(load()) {
    try {
        return load();
    } catch (const json::exception& e) {
        Log::Error("{}: /: {}; not loaded", file.string(), JsonErrorText(e));
    }
    // Reached only after a json::exception; other exceptions pass through. The empty braces give a
    // null pointer for an asset and nullopt for a scene.
    return {};
}

}  // namespace

std::shared_ptr<Asset> TemplateLoader::LoadAssetFile(Resources& resources, const std::filesystem::path& file) {
    return Guarded(file, [&] { return LoadAsset(resources, file); });
}

std::optional<LoadedObjects> TemplateLoader::LoadSceneFile(Resources& resources, const std::filesystem::path& file) {
    return Guarded(file, [&] { return LoadScene(resources, file); });
}

}  // namespace Engine
