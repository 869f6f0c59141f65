#pragma once
// The game's settings store: typed values under string keys, kept in one file in the user's data
// folder. Saving is atomic (temp file, fsync, rename, fsync of the folder), so a crash at any
// moment leaves either the previous or the new file. A file that cannot be understood is moved
// aside, reported once, and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class KeyValueStore {
public:
    enum class ValueType { Int, Float, String };

    /// The file name the game uses inside its data folder.
    static constexpr std::string_view DefaultFileName = "settings.json";

    explicit KeyValueStore(std::filesystem::path file);

    const std::filesystem::path& FilePath() const { return file; }

    /// Replaces the contents with the file's. A missing file gives an empty store and true. An
    /// unreadable or corrupt file gives an empty store, one error line and false; a corrupt file
    /// is renamed to "<name>.corrupt-<UTC time>" first.
    bool Load();
    /// Writes every value to the file atomically. False when anything failed; the store then
    /// stays dirty. A failure gives one error line, and again only after a save has worked.
    bool Save();
    /// True when a value changed since the last Load or successful Save.
    bool IsDirty() const { return dirty; }

    bool HasKey(std::string_view key) const;
    std::optional<ValueType> TypeOf(std::string_view key) const;
    /// A key holding another type reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Setting a key replaces its value and its type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// The store the game reads and writes; set by the runtime (tests set their own). May be null.
    static KeyValueStore* Current() { return current; }
    static void SetCurrent(KeyValueStore* store) { current = store; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);

    std::filesystem::path file;
    Map values;
    bool dirty = false;
    bool saveFailing = false;  // the last save failed and was reported

    static inline KeyValueStore* current = nullptr;
};

}  // namespace Engine
