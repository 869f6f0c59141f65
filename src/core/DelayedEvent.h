#pragma once
// One pending action of the scheduler.
#include <any>
#include <functional>

namespace Classes::Core {

class DelayedEvent {
public:
    using Action = std::function<void()>;
    using ArgAction = std::function<void(const std::any&)>;

    bool RealTime = false;  // due on the real-time clock, else on the scaled game clock
    Action Callback;
    ArgAction CallbackArg;  // run with Argument when Callback is empty
    std::any Argument;
    float EndTime = 0;      // clock value at or after which it runs

    /// Clears the actions and the argument; the due time and clock stay.
    void Reset() {
        Callback = nullptr;
        CallbackArg = nullptr;
        Argument.reset();
    }
};

}  // namespace Classes::Core
