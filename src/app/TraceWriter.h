#pragma once
// Writes one JSON line for every event raised on the hub, with the frame, both clocks and the
// event's arguments by name; a last "Exit" line sums up the run.
#include <cstdio>
#include <string>
#include <string_view>

namespace Classes::App {

class TraceWriter {
public:
    /// Opens (truncates) the file; IsOpen() tells whether that worked.
    explicit TraceWriter(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool IsOpen() const { return file != nullptr; }
    void WriteExit(double wallSeconds);

private:
    template <typename... Args>
    void Write(std::string_view event, const Args&... args);
    void WriteLine(const std::string& line);

    std::FILE* file = nullptr;
};

}  // namespace Classes::App
