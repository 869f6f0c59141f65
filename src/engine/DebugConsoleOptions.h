#pragma once
// What the in-game debug console offers to code that publishes options on it. The console
// implements this; publishers receive it only when a console exists.
#include <functional>
#include <string_view>

namespace Engine {

class IDebugConsoleOptions {
public:
    virtual ~IDebugConsoleOptions() = default;
    /// A boolean switch in `category`; the console orders its options by `sortPriority`.
    virtual void AddSwitch(std::string_view category, std::string_view name, int sortPriority,
                           std::function<bool()> read, std::function<void(bool)> write) = 0;
};

}  // namespace Engine
