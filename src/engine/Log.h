#pragma once
// The engine's log: three levels and any number of sinks (terminal, file, tests).
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// Writes "[level] message" lines to standard error; information lines only when verbose.
class TerminalLogSink final : public LogSink {
public:
    explicit TerminalLogSink(bool verbose) : verbose(verbose) {}
    void Write(LogLevel level, std::string_view message) override;

private:
    bool verbose;
};

/// Appends every line to a file, flushed after each line so a crash loses nothing.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    void Write(LogLevel level, std::string_view message) override;
    bool IsOpen() const { return file != nullptr; }

private:
    std::FILE* file = nullptr;
};

/// Keeps every line in memory; tests read and count them.
class MemoryLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    void Write(LogLevel level, std::string_view message) override;
    const std::vector<Line>& Lines() const { return lines; }
    void Clear() { lines.clear(); }
    /// How many lines of this level contain the text.
    int Count(LogLevel level, std::string_view containing) const;
    /// How many lines of any level contain the text.
    int Count(std::string_view containing) const;

private:
    std::vector<Line> lines;
};

class Log {
public:
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void Write(LogLevel level, std::string_view message);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

/// Installs a memory sink for the lifetime of the scope (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& Sink() { return *sink; }

private:
    std::shared_ptr<MemoryLogSink> sink;
};

}  // namespace Engine
