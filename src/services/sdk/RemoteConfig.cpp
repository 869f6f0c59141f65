/*
 * Keeps remote configuration as one map of strings with a ready flag. SetValue() and LoadFile()
 * both edit a copy of the map and pass it to SetValues(), the one place that stores it, sets the
 * flag and raises Updated.
 */
#include "services/sdk/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/Log.h"

namespace Classes::Impl::SDK {

Engine::Event<> RemoteConfig::Updated;

std::map<std::string, std::string, std::less<>>& RemoteConfig::Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) {
    auto& values = Values();
    auto it = values.find(key);
    // Returned as a copy, so the caller's string outlives a later SetValues() or Reset().
    return it == values.end() ? std::string(defaultValue) : it->second;
}

bool RemoteConfig::IsReady() { return ready; }

void RemoteConfig::SetValues(std::map<std::string, std::string, std::less<>> values) {
    Values() = std::move(values);
    ready = true;
    // Raised last, so listeners already see the new values and IsReady() as true.
    Updated.Raise();
}

void RemoteConfig::SetValue(std::string key, std::string value) {
    auto values = Values();
    values[std::move(key)] = std::move(value);
    SetValues(std::move(values));
}

bool RemoteConfig::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Engine::Log::Error("{}: remote configuration file cannot be read", path);
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Engine::Log::Error("{}: /: expected a JSON object of \"key\": \"value\" strings", path);
        return false;
    }
    // Starts from the present values, so the file adds or overrides keys. A non-string entry
    // returns before SetValues(), leaving the old configuration whole.
    std::map<std::string, std::string, std::less<>> values = Values();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_string()) {
            Engine::Log::Error("{}: /{}: expected a string value", path, it.key());
            return false;
        }
        values[it.key()] = it->get<std::string>();
    }
    SetValues(std::move(values));
    return true;
}

void RemoteConfig::Reset() {
    Values().clear();
    ready = false;
}

}  // namespace Classes::Impl::SDK
