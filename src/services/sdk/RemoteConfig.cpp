#include "services/sdk/RemoteConfig.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/JsonText.h"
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
    return it == values.end() ? std::string(defaultValue) : it->second;
}

bool RemoteConfig::IsReady() { return ready; }

void RemoteConfig::SetValues(std::map<std::string, std::string, std::less<>> values) {
    Values() = std::move(values);
    ready = true;
    Updated.Raise();
}

void RemoteConfig::SetValue(std::string key, std::string value) {
    auto values = Values();
    values[std::move(key)] = std::move(value);
    SetValues(std::move(values));
}

bool RemoteConfig::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Engine::Log::Error("{}: remote configuration file cannot be read ({})", path, std::strerror(errno));
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseValues(text.str(), path);
    if (!parsed) return false;
    ValueMap values = Values();
    for (auto& [key, value] : *parsed) values[key] = std::move(value);
    SetValues(std::move(values));
    return true;
}

std::optional<RemoteConfig::ValueMap> RemoteConfig::ParseValues(std::string_view text, const std::string& label) {
    std::string error;
    auto doc = Engine::ParseJson(text, error);
    if (!doc) {
        Engine::Log::Error("{}: {}", label, error);
        return std::nullopt;
    }
    if (!doc->is_object()) {
        Engine::Log::Error("{}: /: expected a JSON object of \"key\": \"value\" strings", label);
        return std::nullopt;
    }
    ValueMap values;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (!it->is_string()) {
            Engine::Log::Error("{}: /{}: expected a string value", label, it.key());
            return std::nullopt;
        }
        values[it.key()] = it->get<std::string>();
    }
    return values;
}

void RemoteConfig::Reset() {
    Values().clear();
    ready = false;
}

}  // namespace Classes::Impl::SDK
