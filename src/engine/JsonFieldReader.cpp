/*
 * Fills visited fields from a JSON document and collects problems instead of stopping at the first
 * one. ReadFields creates a Reader and the object's visit function calls it back once per field;
 * each callback looks up its key in the top frame, checks the type and either stores the value or
 * records a problem with its place. Structs and list elements push a frame for their part of the
 * document and pop it afterwards. Keys looked up are remembered per frame, so the check for
 * unknown keys has to come after the visit.
 */
#include "engine/JsonFieldReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "engine/Asset.h"
#include "engine/Prefab.h"
#include "engine/EnumNames.h"

namespace Engine {
namespace {

using nlohmann::json;

const char* JsonTypeName(const json& j) { return j.type_name(); }

// The key "a/b~c" becomes "a~1b~0c", so a slash in a key is not taken for a separator.
std::string Escape(std::string_view key) {
    // JSON pointer escaping of one segment.
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Accepts "#rrggbb" and "#rrggbbaa" in either letter case. For example, "#ff8000" gives r = 1, g =
// 128/255 (about 0.502), b = 0 and a = 1.
bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    auto hex = [&](size_t i, float& v) {
        unsigned value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
            else return false;
        }
        v = float(value) / 255.0f;
        return true;
    };
    // The seven-character form has no alpha digits and is opaque.
    out.a = 1;
    return hex(1, out.r) && hex(3, out.g) && hex(5, out.b) && (s.size() == 7 || hex(7, out.a));
}

/// Visits an object's fields against one JSON object (or, for unnamed list elements, one value).
class Reader final : public FieldVisitor {
public:
    // The frame keeps a pointer to `root`, and the resolver and problem list are held by
    // reference, so all three must outlive the reader.
    Reader(const json& root, std::string place, ReferenceResolver& resolver, std::vector<LoadProblem>& problems)
        : resolver(resolver), problems(problems) {
        frames.push_back({&root, std::move(place), {}});
    }

    // Compares the object's keys with those Find recorded, so it must run after the visit and
    // while the object's frame is still on top.
    void CheckUnknownKeys() {
        Frame& f = frames.back();
        if (!f.value->is_object()) return;
        for (auto it = f.value->begin(); it != f.value->end(); ++it)
            if (!f.seen.count(it.key())) Problem(f.place + "/" + Escape(it.key()), "unknown field");
    }

    void Value(std::string_view name, bool& v) override {
        if (const json* j = Find(name)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Mismatch(name, *j, "a boolean");
        }
    }
    // A number written as 5.0 is floating-point to nlohmann::json and is reported as a mismatch,
    // not rounded.
    void Value(std::string_view name, int& v) override {
        if (const json* j = Find(name)) {
            if (j->is_number_integer() && j->get<long long>() >= INT32_MIN && j->get<long long>() <= INT32_MAX)
                v = j->get<int>();
            else Mismatch(name, *j, "a 32-bit integer");
        }
    }
    void Value(std::string_view name, float& v) override {
        if (const json* j = Find(name)) {
            // The type is checked first, so a failing ReadFloat can only mean that the number is
            // out of range.
            if (!j->is_number()) Mismatch(name, *j, "a number");
            else if (!ReadFloat(*j, v)) Problem(PlaceOf(name), "number " + j->dump() + " is outside the float range");
        }
    }
    void Value(std::string_view name, double& v) override {
        if (const json* j = Find(name)) {
            if (j->is_number()) v = j->get<double>();
            else Mismatch(name, *j, "a number");
        }
    }
    void Value(std::string_view name, std::string& v) override {
        if (const json* j = Find(name)) {
            if (j->is_string()) v = j->get<std::string>();
            else if (j->is_null()) v.clear();
            else Mismatch(name, *j, "a string");
        }
    }
    // Passing &v.x relies on the components lying one after another as floats.
    void Value(std::string_view name, Vector2& v) override { Floats(name, &v.x, 2, "[x, y]"); }
    void Value(std::string_view name, Vector3& v) override { Floats(name, &v.x, 3, "[x, y, z]"); }
    void Value(std::string_view name, Vector4& v) override { Floats(name, &v.x, 4, "[x, y, z, w]"); }
    void Value(std::string_view name, Quaternion& v) override {
        const json* j = Find(name);
        if (!j) return;
        // Read into a local buffer first, so a bad element leaves the rotation as it was.
        float f[4];
        // The array's length picks the form: three numbers are Euler degrees, four are a
        // quaternion. The quaternion is normalized because hand-written components rarely have
        // length one.
        if (j->is_array() && j->size() == 3 && ReadFloatArray(*j, f, 3))
            v = Rotation::Euler(Vector3(f[0], f[1], f[2]));
        else if (j->is_array() && j->size() == 4 && ReadFloatArray(*j, f, 4))
            v = Rotation::Normalize(Quat(f[0], f[1], f[2], f[3]));
        else
            Mismatch(name, *j, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    void Value(std::string_view name, Color& v) override {
        const json* j = Find(name);
        if (!j) return;
        // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour.
        float f[4] = {1, 1, 1, 1};
        if (j->is_string() && ParseHexColor(j->get<std::string>(), v)) return;
        if (j->is_array() && (j->size() == 3 || j->size() == 4) && ReadFloatArray(*j, f, j->size()))
            v = Color(f[0], f[1], f[2], f[3]);
        else
            Mismatch(name, *j, "a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
    }
    void Enum(std::string_view name, void* field, std::span<const std::string_view> names) override {
        const json* j = Find(name);
        if (!j) return;
        // Stays -1 unless a name or an index matches. With the names A, B, C, both "B" and 1 give
        // 1, while "D" and 3 are mismatches whose message lists the accepted names.
        int value = -1;
        if (j->is_string()) {
            auto s = j->get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) value = int(i);
        } else if (j->is_number_integer()) {
            long long n = j->get<long long>();
            if (n >= 0 && n < (long long)names.size()) value = int(n);
        }
        if (value < 0) {
            std::string expected = "one of";
            for (auto n : names) expected += " " + std::string(n);
            Mismatch(name, *j, expected.c_str());
            return;
        }
        // Copied as raw bytes because the enum's type is unknown here; the field must be
        // int-sized.
        std::memcpy(field, &value, sizeof value);
    }
    // Null clears the handle. When a reference does not resolve, the handle keeps its earlier
    // value and a problem is recorded.
    void ObjectRef(std::string_view name, Handle& handle, const RefTarget& target) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_null()) {
            handle = {};
            return;
        }
        std::string error;
        Object* found = nullptr;
        // An object with both keys is read as a "ref"; "asset" is considered only when there is no
        // string "ref".
        if (j->is_object() && j->contains("ref") && (*j)["ref"].is_string()) {
            std::string type = j->contains("type") && (*j)["type"].is_string() ? (*j)["type"].get<std::string>() : "";
            found = resolver.ResolveObject((*j)["ref"].get<std::string>(), type, target, error);
        } else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string()) {
            // A reference into a template: the root of the prefab at that path.
            ResolveError assetError;
            auto asset = resolver.ResolveAsset((*j)["asset"].get<std::string>(), assetError);
            if (!asset) {
                UnresolvedAsset(name, (*j)["asset"].get<std::string>(), assetError);
                return;
            }
            found = ResolveInAsset(asset, target, error);
        } else {
            Mismatch(name, *j, "null, {\"ref\": id} or {\"asset\": path}");
            return;
        }
        if (!found) {
            Problem(PlaceOf(name), error.empty() ? "reference does not resolve" : error);
            return;
        }
        handle = found->GetHandle();
    }
    // Accepts a plain path string or {"asset": path}; null assigns an empty asset.
    void AssetRef(std::string_view name, void* field, const AssetTarget& target) override {
        const json* j = Find(name);
        if (!j) return;
        if (j->is_null()) {
            target.assign(field, nullptr);
            return;
        }
        std::string path;
        if (j->is_string()) path = j->get<std::string>();
        else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string()) path = (*j)["asset"].get<std::string>();
        else {
            Mismatch(name, *j, "a resource path");
            return;
        }
        ResolveError error;
        auto asset = resolver.ResolveAsset(path, error);
        if (!asset) {
            UnresolvedAsset(name, path, error);
            return;
        }
        // A wrong asset type is a fault of this file, not an unavailable resource, so inside a
        // list it does not cause the entry to be dropped.
        if (!target.assign(field, asset))
            Problem(PlaceOf(name), "asset '" + path + "' is a " + std::string(asset->GetTypeInfo().name) + ", expected " +
                                       std::string(target.type->name));
    }
    void Struct(std::string_view name, void* record, void (*visit)(void*, FieldVisitor&)) override {
        const json* j = Find(name);
        if (!j) return;
        if (!j->is_object()) {
            Mismatch(name, *j, "an object");
            return;
        }
        // `j` points into the document, not into `frames`, so it survives the vector growing. The
        // new frame starts with its own empty set of seen keys.
        frames.push_back({j, PlaceOf(name), {}});
        visit(record, *this);
        // Must come before the pop, since it checks the top frame.
        CheckUnknownKeys();
        frames.pop_back();
    }
    // The list takes the length of the JSON array, so an empty array empties it. Each element is
    // then read in a frame of its own.
    void List(std::string_view name, void* vector, const ListAccess& access) override {
        const json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) {
            Mismatch(name, *j, "an array");
            return;
        }
        std::string place = PlaceOf(name);
        access.Resize(vector, j->size());
        std::vector<size_t> dropped;
        for (size_t i = 0; i < j->size(); ++i) {
            // Problems from this index on belong to the current element, nested values included.
            const size_t firstProblem = problems.size();
            // The element flag makes Find return the value itself whatever name is asked for. If
            // the element is a struct, Struct pushes an ordinary frame on top, and its fields are
            // looked up by name again.
            frames.push_back({&(*j)[i], place + "/" + std::to_string(i), {}, true});
            access.VisitElement(vector, i, *this);
            frames.pop_back();
            if (DropEntryIfOnlyItsResourceIsUnavailable(firstProblem)) dropped.push_back(i);
        }
        // Erased from the back so that the remaining indexes stay right: with 1 and 3 dropped,
        // erasing 1 first would move entry 3 to index 2.
        for (auto i = dropped.rbegin(); i != dropped.rend(); ++i) access.Erase(vector, *i);
    }

private:
    // One level of the document being read. `value` is not owned, and `seen` holds the keys that
    // fields have asked for at this level.
    struct Frame {
        const json* value;
        std::string place;
        std::set<std::string, std::less<>> seen;
        bool element = false;  // an unnamed list element: the value itself is the field
    };

    // Returns null when the key is absent, which callers treat as "keep the default". A key counts
    // as seen as soon as it is found, so a value of the wrong type is not reported as an unknown
    // field too.
    const json* Find(std::string_view name) {
        Frame& f = frames.back();
        if (name.empty() || f.element) return f.value;
        if (!f.value->is_object()) return nullptr;
        auto it = f.value->find(name);
        if (it == f.value->end()) return nullptr;
        f.seen.emplace(name);
        return &*it;
    }
    // Follows the same name and element rule as Find, so a problem points at the value Find
    // returned. For example, "Speed" in a frame at "/fields" gives "/fields/Speed".
    std::string PlaceOf(std::string_view name) const {
        const Frame& f = frames.back();
        return name.empty() || f.element ? f.place : f.place + "/" + Escape(name);
    }
    void Floats(std::string_view name, float* out, size_t count, const char* expected) {
        const json* j = Find(name);
        if (!j) return;
        // The size must match exactly here, because ReadFloatArray also accepts longer arrays.
        if (!(j->is_array() && j->size() == count && ReadFloatArray(*j, out, count))) Mismatch(name, *j, expected);
    }
    // Simple values are quoted in the message, as in "expected a boolean, found number 3"; arrays
    // and objects are named by type only, which keeps the text short.
    void Mismatch(std::string_view name, const json& j, const char* expected) {
        Problem(PlaceOf(name), std::string("expected ") + expected + ", found " + JsonTypeName(j) +
                                   (j.is_primitive() ? " " + j.dump() : ""));
    }
    void Problem(std::string place, std::string problem) { problems.push_back({std::move(place), std::move(problem)}); }

    void UnresolvedAsset(std::string_view name, const std::string& path, const ResolveError& error) {
        Problem(PlaceOf(name), error.text.empty() ? "resource '" + path + "' not found" : error.text);
        // Marks the problem just appended, so nothing may be added to the list between these two
        // lines.
        problems.back().unavailableResource = error.unavailable;
    }

    /// A list entry that only names an unavailable resource is left out, so one missing file
    /// costs its entry rather than the whole file; any other problem still refuses the file.
    bool DropEntryIfOnlyItsResourceIsUnavailable(size_t firstProblem) {
        bool unavailable = false;
        for (size_t p = firstProblem; p < problems.size(); ++p) {
            // That loss was already settled by the inner list, so it neither drops the outer entry
            // nor keeps it.
            if (problems[p].entryDropped) continue;  // an entry of a list inside this one
            if (!problems[p].unavailableResource) return false;
            unavailable = true;
        }
        if (!unavailable) return false;
        for (size_t p = firstProblem; p < problems.size(); ++p) problems[p].entryDropped = true;
        return true;
    }

    // Tries the asset itself first, then what the target type finds on a prefab's root object.
    // `error` is set only when both fail.
    Object* ResolveInAsset(const std::shared_ptr<Asset>& asset, const RefTarget& target, std::string& error) {
        if (target.accepts(asset.get())) return asset.get();
        if (auto* prefab = dynamic_cast<Prefab*>(asset.get()); prefab && prefab->Root()) {
            if (Object* o = target.fromGameObject(*prefab->Root())) return o;
        }
        error = "asset '" + asset->Path() + "' has no " + std::string(target.typeName);
        return nullptr;
    }

    ReferenceResolver& resolver;
    std::vector<LoadProblem>& problems;
    std::vector<Frame> frames;
};

}  // namespace

bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double value = j.get<double>();
    // Checked while still a double, because converting an out-of-range double to float is
    // undefined: 1e39 is refused, while 1e-60 passes and becomes 0.
    if (std::abs(value) > double(std::numeric_limits<float>::max())) return false;
    out = float(value);
    return true;
}

// Requires at least `count` elements and ignores extra ones; callers that need an exact length
// check it themselves. It stops at the first bad element, with the earlier ones already written to
// `out`.
bool ReadFloatArray(const json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!ReadFloat(j[i], out[i])) return false;
    return true;
}

void ReadFields(const json& fields, const std::string& place, ReferenceResolver& resolver,
                std::vector<LoadProblem>& problems, void (*visit)(void*, FieldVisitor&), void* object) {
    if (!fields.is_object()) {
        problems.push_back({place, std::string("expected an object of fields, found ") + fields.type_name()});
        return;
    }
    Reader reader(fields, place, resolver, problems);
    visit(object, reader);
    // Runs after the visit, since only then has every field asked for its key.
    reader.CheckUnknownKeys();
}

}  // namespace Engine
