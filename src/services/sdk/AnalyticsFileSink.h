#pragma once
// Where the house analytics keep their records: JSON lines appended to a file in a folder of
// the data directory. Appending only copies into memory; a writer thread puts the lines on
// disk every `FlushInterval` (a crash loses at most that much), `Flush` does it at once (level
// end, exit), and the destructor writes everything still buffered. A full file is rotated:
// "analytics.jsonl" becomes "analytics.1.jsonl", older ones move up and the oldest is deleted.
// When the folder cannot be written the game goes on: one warning, and the records are dropped
// and counted.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Classes::Impl::SDK {

class AnalyticsFileSink {
public:
    struct Options {
        std::filesystem::path Folder;
        std::string BaseName = "analytics";  ///< files "<BaseName>.jsonl", "<BaseName>.1.jsonl", ...
        uintmax_t MaxFileBytes = 1u << 20;   ///< a record that would pass it starts a new file
        int RotatedFiles = 4;                ///< full files kept besides the current one
        std::chrono::milliseconds FlushInterval{1000};
        bool WriterThread = true;             ///< false: only Flush writes (benchmarks, tests)
    };

    explicit AnalyticsFileSink(Options options);
    ~AnalyticsFileSink();
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    /// Takes one complete record line (its newline included).
    void Append(std::string_view line);
    /// Writes every buffered record now, on the caller's thread.
    void Flush();

    uint64_t WrittenRecords() const { return written.load(); }
    uint64_t DroppedRecords() const { return dropped.load(); }
    /// The file being written, "<Folder>/<BaseName>.jsonl".
    std::filesystem::path CurrentFile() const;
    /// Rotated file number `n` (1 is the newest).
    std::filesystem::path RotatedFile(int n) const;

private:
    void WriterLoop();
    void WritePending();
    /// Under ioMutex.
    void WriteChunk(const std::string& chunk, uint64_t records);
    bool OpenFile();
    void Rotate();
    bool WriteAll(std::string_view bytes);
    void Fail(uint64_t records, const std::string& why);
    void ReportPendingWarning();

    Options options;
    std::mutex pendingMutex;
    std::string pending;
    uint64_t pendingRecords = 0;

    std::mutex ioMutex;
    int fd = -1;
    uintmax_t fileBytes = 0;
    std::string failure;  // why the last write failed, for the one warning

    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> dropped{0};
    std::atomic<bool> warningPending{false};
    bool warned = false;

    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread writer;
};

}  // namespace Classes::Impl::SDK
