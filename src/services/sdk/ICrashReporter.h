#pragma once
// The crash reporter: string keys describing what the game was doing, and log lines, both sent
// with the report of a crash.
#include <memory>
#include <string_view>

namespace Classes::Impl::SDK {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void Log(std::string_view line) = 0;

    /// The reporter in use; without one set, one that keeps nothing.
    static ICrashReporter& Current();
    /// Replaces the reporter (a session, tests); null restores the one that keeps nothing.
    static void SetCurrent(std::shared_ptr<ICrashReporter> reporter);
};

}  // namespace Classes::Impl::SDK
