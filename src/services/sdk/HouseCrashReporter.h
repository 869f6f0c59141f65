#pragma once
// The desktop crash reporter. It keeps the custom keys and the last log lines in buffers made
// ready in advance, and, once installed, writes "<data dir>/crash-<unix time>.txt" when the
// process dies of a fatal signal or an uncaught exception: the reason, the keys, the log tail
// and a backtrace. The signal handler only formats into fixed buffers and calls open(2),
// write(2) and backtrace_symbols_fd; then the signal goes on to the handler that was there
// before (the default one ends the process). The next start tells once where a report is.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/sdk/ICrashReporter.h"

namespace Engine {
class LogSink;
}

namespace Classes::Impl::SDK {

class HouseCrashReporter final : public ICrashReporter {
public:
    static constexpr int LogTailLines = 200;
    static constexpr size_t LogLineBytes = 320;   ///< longer lines are cut
    static constexpr size_t KeysBytes = 8192;     ///< keys beyond are left out of the report
    static constexpr std::string_view ReportPrefix = "crash-";

    HouseCrashReporter(std::filesystem::path dataDirectory, std::string sessionId);
    ~HouseCrashReporter() override;
    HouseCrashReporter(const HouseCrashReporter&) = delete;
    HouseCrashReporter& operator=(const HouseCrashReporter&) = delete;

    void SetCustomKey(std::string_view key, std::string_view value) override;
    void Log(std::string_view line) override;

    /// Catches fatal signals and uncaught exceptions until destroyed; one reporter at a time
    /// (false when another one is installed).
    bool Install();
    /// A log sink whose lines go to the log tail.
    std::shared_ptr<Engine::LogSink> LogTailSink();

    /// Logs one warning per report in the folder that no start has mentioned yet, and
    /// remembers them; returns the reports mentioned now.
    static std::vector<std::filesystem::path> AnnounceNewReports(const std::filesystem::path& dataDirectory);

    struct Buffers;

private:
    void RebuildKeys();

    std::filesystem::path dataDirectory;
    std::mutex keysMutex;
    std::map<std::string, std::string, std::less<>> keys;
    std::unique_ptr<Buffers> buffers;
    bool installed = false;
};

}  // namespace Classes::Impl::SDK
