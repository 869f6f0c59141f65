#pragma once
// Remote configuration values: a string per key with a default when the key is absent, a
// ready flag and an "updated" notification. On desktops the values come from the command
// line (--remote KEY=VALUE, --remote-config FILE) and are ready from the start.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace Classes::Impl::SDK {

class RemoteConfig {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool IsReady();
    /// Replaces every value, marks the configuration ready and raises Updated.
    static void SetValues(std::map<std::string, std::string, std::less<>> values);
    static void SetValue(std::string key, std::string value);
    /// Reads a JSON object of string values; false after one error line naming the file.
    static bool LoadFile(const std::string& path);
    /// Back to no values and not ready (tests; a new run).
    static void Reset();

    static Engine::Event<> Updated;

private:
    static std::map<std::string, std::string, std::less<>>& Values();
    static inline bool ready = false;
};

}  // namespace Classes::Impl::SDK
