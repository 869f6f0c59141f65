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
    /// Opens (truncates) the file and writes the "Start" line with the seed; IsOpen() tells
    /// whether that worked, Error() why not.
    TraceWriter(const std::string& path, uint32_t seed);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool IsOpen() const { return file != nullptr; }
    /// Every line so far reached the file (a failed write is reported once when it happens).
    bool Complete() const { return file != nullptr && error.empty(); }
    /// Why the file could not be opened or written; empty while all is well.
    const std::string& Error() const { return error; }
    void WriteExit(double wallSeconds);

private:
    template <typename... Args>
    void Write(std::string_view event, const Args&... args);
    void WriteLine(const std::string& line);

    std::string path;
    std::FILE* file = nullptr;
    std::string error;
};

}  // namespace Classes::App
