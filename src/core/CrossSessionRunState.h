#pragma once
// What the current run knows of the persistent values besides the store: the copy of each value
// written in this run and what was already reported about its stored text. It belongs to the
// runtime, so a new runtime is a new run: every value reads the store again.
#include <any>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/Runtime.h"

namespace Classes::Core {

class CrossSessionRunState final : public Engine::RuntimeService {
public:
    template <typename T>
    struct Entry {
        std::optional<T> written;
        std::optional<std::string> reportedText;  // the unreadable text last logged
        bool boundsReported = false;
    };

    explicit CrossSessionRunState(Engine::Runtime&) {}

    /// The current runtime's state; null with no runtime.
    static CrossSessionRunState* Current() {
        return Engine::Runtime::HasCurrent() ? &Engine::Runtime::Current().Service<CrossSessionRunState>() : nullptr;
    }

    /// Values of different types under one store key are kept apart.
    template <typename T>
    Entry<T>& Of(const std::string& storeKey) {
        std::any& slot = entries[EntryKey<T>(storeKey)];
        if (!slot.has_value()) slot = Entry<T>{};
        return std::any_cast<Entry<T>&>(slot);
    }
    template <typename T>
    void Forget(const std::string& storeKey) {
        entries.erase(EntryKey<T>(storeKey));
    }
    void ForgetAll() { entries.clear(); }

private:
    template <typename T>
    static std::string EntryKey(const std::string& storeKey) {
        return storeKey + '\0' + typeid(T).name();
    }
    std::unordered_map<std::string, std::any> entries;
};

}  // namespace Classes::Core
