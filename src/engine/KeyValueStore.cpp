// File format (UTF-8 JSON, one object; written with sorted keys):
//
//   {
//     "version": 1,
//     "values": {
//       "Coins":  {"int": 120},          32-bit signed integer
//       "Volume": {"float": "0.8"},      shortest text that reads back to the same bits
//       "Name":   {"string": "abc"}      invalid UTF-8 is written as U+FFFD
//     }
//   }
//
// A float is written as std::to_chars text ("inf", "-inf" and "nan" included; a NaN keeps its
// sign, not its payload); a hand-edited JSON number is accepted too (rounded to the nearest
// float). Each entry is an object with exactly one of the three tags. Anything else - malformed
// JSON, another version, a missing section, a value of the wrong type or out of range - makes the
// whole file corrupt: nothing of it is loaded.
#include "engine/KeyValueStore.h"

#include "engine/FileReplace.h"
#include "engine/JsonText.h"
#include "engine/Log.h"


#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace Engine {
namespace {

using Json = nlohmann::json;

// Files are written with this number and read only if they carry it, so raising it makes Load
// treat existing files as corrupt.
constexpr int FormatVersion = 1;

/// A problem in the file: where (a key or a section) and what.
struct FormatError : std::runtime_error {
    // The place is kept apart from what() so that Load can put both into one message.
    FormatError(std::string where, const std::string& what) : std::runtime_error(what), place(std::move(where)) {}
    std::string place;
};

// to_chars writes the shortest text that reads back to the same float, so 0.8f becomes "0.8". It
// adds no terminator, which is why the string is built from the end pointer.
std::string FloatToText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<float> FloatFromText(std::string_view text) {
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "0.8x", "0.8 " and an empty text are all refused.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string EntryPlace(const std::string& key) { return fmt::format("key \"{}\"", key); }

int32_t ReadInt(const std::string& key, const Json& value) {
    if (!value.is_number_integer())
        throw FormatError(EntryPlace(key), fmt::format("\"int\" must be an integer, found {}", value.dump()));
    // nlohmann::json stores parsed non-negative integers as unsigned. Comparing those as uint64_t
    // keeps 18446744073709551615 from turning into -1 and passing the check.
    bool inRange = value.is_number_unsigned()
                       ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                       : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!inRange)
        throw FormatError(EntryPlace(key), fmt::format("\"int\" {} is outside the 32-bit range", value.dump()));
    return static_cast<int32_t>(value.get<int64_t>());
}

float ReadFloat(const std::string& key, const Json& value) {
    // Text is the form WriteEntries produces; it can also hold infinities and NaN, which JSON
    // numbers cannot express.
    if (value.is_string()) {
        if (auto parsed = FloatFromText(value.get_ref<const std::string&>())) return *parsed;
        throw FormatError(EntryPlace(key), fmt::format("\"float\" text {} is not a float", value.dump()));
    }
    if (!value.is_number())
        throw FormatError(EntryPlace(key), fmt::format("\"float\" must be a number or its text, found {}", value.dump()));
    double number = value.get<double>();
    // Tested before the cast, since converting an out-of-range double to float is undefined.
    if (std::abs(number) > double(std::numeric_limits<float>::max()))
        throw FormatError(EntryPlace(key), fmt::format("\"float\" {} is outside the float range", value.dump()));
    return static_cast<float>(number);
}

std::string ReadString(const std::string& key, const Json& value) {
    if (!value.is_string())
        throw FormatError(EntryPlace(key), fmt::format("\"string\" must be a string, found {}", value.dump()));
    return value.get<std::string>();
}

// Throws FormatError at the first problem, so a caller gets either the complete map or nothing.
template <typename Map>
Map ReadEntries(const Json& root) {
    if (!root.is_object()) throw FormatError("the top level", "expected an object");
    auto version = root.find("version");
    if (version == root.end()) throw FormatError("the top level", "\"version\" is missing");
    if (!version->is_number_integer() || version->get<int64_t>() != FormatVersion)
        throw FormatError("\"version\"", fmt::format("unsupported version {} (expected {})", version->dump(), FormatVersion));
    auto section = root.find("values");
    if (section == root.end()) throw FormatError("the top level", "\"values\" is missing");
    if (!section->is_object()) throw FormatError("\"values\"", "expected an object");

    Map entries;
    for (const auto& [key, entry] : section->items()) {
        // Exactly one member is required, which makes begin() below both valid and unambiguous as
        // the type tag.
        if (!entry.is_object() || entry.size() != 1)
            throw FormatError(EntryPlace(key),
                              fmt::format("expected {{\"int\": …}}, {{\"float\": …}} or {{\"string\": …}}, found {}",
                                          entry.dump()));
        const std::string& tag = entry.begin().key();
        const Json& value = entry.begin().value();
        if (tag == "int") entries.emplace(key, ReadInt(key, value));
        else if (tag == "float") entries.emplace(key, ReadFloat(key, value));
        else if (tag == "string") entries.emplace(key, ReadString(key, value));
        else throw FormatError(EntryPlace(key), fmt::format("unknown value type \"{}\"", tag));
    }
    return entries;
}

template <typename Map>
std::string WriteEntries(const Map& values) {
    // Created as an object explicitly: a default Json is null, so an empty store would write
    // "values": null, which ReadEntries refuses.
    Json section = Json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) section[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value)) section[key] = {{"float", FloatToText(*f)}};
        else section[key] = {{"string", std::get<std::string>(value)}};
    }
    Json root = {{"version", FormatVersion}, {"values", std::move(section)}};
    // With the replace handler, invalid UTF-8 is substituted; the default handler would throw and
    // the save would fail.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The stamp has digits and one hyphen only, so it can be part of a file name.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    return std::string(buffer, std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc));
}

/// Renames a bad file to a name no earlier bad file has; returns the new path or the error.
std::variant<std::filesystem::path, std::string> SetAside(const std::filesystem::path& file) {
    std::filesystem::path base = file;
    base += ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // The first choice has no number; if it is taken, "-2", "-3" and so on are tried, which covers
    // several bad files within one second. If exists() itself fails it returns false, the loop
    // ends and the rename reports the outcome.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = base;
        target += "-" + std::to_string(n);
    }
    std::filesystem::rename(file, target, ec);
    if (ec) return ec.message();
    return target;
}

std::string ErrnoText() { return std::strerror(errno); }

// An empty file is not a failure: it gives an empty string, while nullopt means the file could not
// be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

bool SameValue(const std::variant<int32_t, float, std::string>& a, const std::variant<int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Floats are compared by bits. A NaN then equals the same NaN, so setting it again is no
    // change, while 0.0 and -0.0 differ and the new sign is saved.
    if (auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

// Does not touch the disk; the store is empty until Load is called.
KeyValueStore::KeyValueStore(std::filesystem::path path) : file(std::move(path)) {}

// Clears the store first, so each failing path leaves it empty and not dirty. A missing file is a
// normal first start and returns true. An unreadable file stays where it is; one with bad contents
// is moved aside, so that the next Save does not overwrite it.
bool KeyValueStore::Load() {
    values.clear();
    dirty = false;
    std::error_code ec;
    auto type = std::filesystem::status(file, ec).type();
    if (type == std::filesystem::file_type::not_found) return true;
    if (type != std::filesystem::file_type::regular) {
        Log::Error("{}: is not a regular file; starting with empty settings", file.string());
        return false;
    }
    auto text = ReadWholeFile(file);
    if (!text) {
        Log::Error("{}: cannot be read ({}); starting with empty settings", file.string(), ErrnoText());
        return false;
    }
    std::string problem;
    try {
        if (auto document = ParseJson(*text, problem)) {
            // Assigned only after the whole document has been checked; if ReadEntries throws,
            // `values` is still empty.
            values = ReadEntries<Map>(*document);
            return true;
        }
    } catch (const FormatError& error) {
        problem = fmt::format("at {}: {}", error.place, error.what());
    } catch (const Json::exception& error) {
        problem = JsonErrorText(error);
    }
    // Reached when parsing gave no document or one of the handlers above ran; `problem` then says
    // why.
    auto aside = SetAside(file);
    if (auto* moved = std::get_if<std::filesystem::path>(&aside))
        Log::Error("{}: {}; moved to {}, starting with empty settings", file.string(), problem, moved->string());
    else
        Log::Error("{}: {}; could not move it aside ({}), starting with empty settings", file.string(), problem,
                   std::get<std::string>(aside));
    return false;
}

// Writes the complete store whether or not it is dirty. On failure `dirty` stays as it was, so a
// later call can try again.
bool KeyValueStore::Save() {
    std::string error = ReplaceFileDurably(file, WriteEntries(values));
    if (!error.empty()) {
        // Retried every frame while the settings differ from the file: said once, not each time.
        if (!saveFailing) Log::Error("Saving settings failed: {}", error);
        saveFailing = true;
        return false;
    }
    // Reset on success, so that a later failure is logged again.
    saveFailing = false;
    dirty = false;
    return true;
}

// Null both for a missing key and for a value of another type; nothing is converted. GetFloat on a
// key that holds an int therefore returns the default. The pointer refers to the stored value, so
// it must not be kept across changes to the store.
template <typename T>
const T* KeyValueStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::optional<KeyValueStore::ValueType> KeyValueStore::TypeOf(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    // The cast relies on ValueType listing its enumerators in the order of the variant's
    // alternatives; changing one order requires changing the other.
    return static_cast<ValueType>(it->second.index());
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto* value = Find<std::string>(key);
    // Returns a copy, so the result stays valid when the entry is later changed or deleted.
    return value ? *value : std::string(defaultValue);
}

// Marks the store dirty only on a real change. Setting "Coins" from 120 to 120 does nothing;
// setting it to the float 120 replaces the int, because a different type counts as a change.
void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        // The map needs its own copy of the key, since a string_view does not own its characters.
        values.emplace(std::string(key), std::move(value));
    } else {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    dirty = true;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // Deleting a key that is not there changes nothing, so it must not cause a save.
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void KeyValueStore::DeleteAll() {
    // An already empty store stays as it was, dirty or not.
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

}  // namespace Engine
