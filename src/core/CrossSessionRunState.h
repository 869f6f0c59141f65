#pragma once
// What the current run knows of the persistent values besides the store: the copy of each value
// written in this run and what was already reported about its stored text. It belongs to the
// runtime, so a new runtime is a new run: every value reads the store again.
#include <any>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/PerRuntime.h"

namespace Classes::Core {

class CrossSessionRunState {
public:
    template <typename T>
    struct Entry {
        std::optional<T> written;
        std::optional<std::string> reportedText;  // the unreadable text last logged
        bool boundsReported = false;
    };

    /// The current runtime's state (made on first use); null with no runtime.
    static CrossSessionRunState* Current() { return Engine::Runtime::HasCurrent() ? &runs.Get() : nullptr; }
    /// The current runtime's state; there must be a runtime.
    static CrossSessionRunState& OfCurrentRuntime() { return runs.Get(); }

    /// The key of a value's entry: values of different types under one store key are kept apart.
    template <typename T>
    static std::string EntryKey(const std::string& storeKey) {
        return storeKey + '\0' + typeid(T).name();
    }

    template <typename T>
    Entry<T>& Of(const std::string& entryKey) {
        std::any& slot = entries[entryKey];
        if (!slot.has_value()) slot = Entry<T>{};
        return std::any_cast<Entry<T>&>(slot);
    }
    void Forget(const std::string& entryKey) { entries.erase(entryKey); }
    void ForgetAll() { entries.clear(); }

private:
    std::unordered_map<std::string, std::any> entries;
    static inline constinit const Engine::PerRuntime<CrossSessionRunState> runs{};
};

}  // namespace Classes::Core
