#pragma once
// Writes one JSON line for every event raised on the hub, with the frame, both clocks and the
// event's arguments by name. A first "Start" line gives the seed of the run, a last "Exit" line
// sums it up.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Classes::App {

class TraceWriter {
public:
    /// Opens (truncates) the file and writes the "Start" line; IsOpen() tells whether that worked.
    TraceWriter(const std::string& path, uint32_t seed);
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
