/*
 * Passes each message to the registered sinks in the order they were added. One list, reached
 * through Sinks(), serves the whole program and shares ownership of its sinks. The terminal and
 * file sinks print the same line format, while the memory sink stores copies that can be counted
 * later.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {
namespace {

// Built on the first call, so code running during static initialization can already add sinks or
// log.
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void TerminalLogSink::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Info && !verbose) return;
    // The level names are string literals, so %s finds their terminator; the message is a view
    // that need not have one, so its length is passed.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(message.size()),
                 message.data());
}

FileLogSink::FileLogSink(const std::string& path) : file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file) std::fclose(file);
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
    if (!file) return;
    std::fprintf(file, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(message.size()),
                 message.data());
    std::fflush(file);
}

void MemoryLogSink::Write(LogLevel level, std::string_view message) {
    lines.push_back({level, std::string(message)});
}

int MemoryLogSink::Count(LogLevel level, std::string_view containing) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
        return l.level == level && l.message.find(containing) != std::string::npos;
    }));
}

int MemoryLogSink::Count(std::string_view containing) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
        return l.message.find(containing) != std::string::npos;
    }));
}

void Log::AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = Sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::Write(LogLevel level, std::string_view message) {
    // Copy: a sink may remove itself while writing.
    auto sinks = Sinks();
    // The copied pointers also keep a removed sink alive until the loop ends; a sink added
    // meanwhile does not get this message.
    for (auto& sink : sinks) sink->Write(level, message);
}

ScopedLogCapture::ScopedLogCapture() : sink(std::make_shared<MemoryLogSink>()) { Log::AddSink(sink); }

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink); }

}  // namespace Engine
