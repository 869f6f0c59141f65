/*
 * Buffers analytics lines in memory and writes them to a rotated file of limited size. Append
 * fills the buffer; WritePending, run by the writer thread and by Flush, swaps it out and hands it
 * to WriteChunk, which opens, rotates and writes. pendingMutex guards the buffer, ioMutex the
 * file, its size and the failure text, wakeMutex the stop flag. Where two are held together,
 * ioMutex is taken before pendingMutex.
 */
#include "services/sdk/AnalyticsFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace Classes::Impl::SDK {

AnalyticsFileSink::AnalyticsFileSink(Options options_) : options(std::move(options_)) {
    {
        // Open at once, on the caller's thread, so that an unwritable folder is reported at start.
        std::lock_guard io(ioMutex);
        // Zero records, since none is lost yet: this only arms the warning.
        if (!OpenFile()) Fail(0, failure);
    }
    // Runs after the block above has released ioMutex, which this call locks itself.
    ReportPendingWarning();
    if (options.WriterThread) writer = std::thread([this] { WriterLoop(); });
}

AnalyticsFileSink::~AnalyticsFileSink() {
    if (writer.joinable()) {
        {
            // Setting the flag under wakeMutex keeps the writer from missing the notification
            // between testing the flag and going to sleep.
            std::lock_guard lock(wakeMutex);
            stopping = true;
        }
        wake.notify_one();
        writer.join();
    }
    // The writer leaves its loop without a last write, so what is still buffered goes out here.
    Flush();
    if (fd >= 0) ::close(fd);
}

std::filesystem::path AnalyticsFileSink::CurrentFile() const { return options.Folder / (options.BaseName + ".jsonl"); }

std::filesystem::path AnalyticsFileSink::RotatedFile(int n) const {
    return options.Folder / (options.BaseName + "." + std::to_string(n) + ".jsonl");
}

void AnalyticsFileSink::Append(std::string_view line) {
    if (warningPending.load(std::memory_order_relaxed)) ReportPendingWarning();
    std::lock_guard lock(pendingMutex);
    pending.append(line);
    ++pendingRecords;
}

void AnalyticsFileSink::Flush() {
    WritePending();
    ReportPendingWarning();
}

void AnalyticsFileSink::WritePending() {
    // Taking the file first keeps chunks in order when the writer thread and Flush meet.
    std::lock_guard io(ioMutex);
    std::string chunk;
    uint64_t records = 0;
    {
        std::lock_guard lock(pendingMutex);
        // pendingMutex is held for the swap only, so Append does not wait for the disk.
        chunk.swap(pending);
        records = pendingRecords;
        pendingRecords = 0;
    }
    if (records) WriteChunk(chunk, records);
}

void AnalyticsFileSink::WriterLoop() {
    std::unique_lock lock(wakeMutex);
    while (!stopping) {
        wake.wait_for(lock, options.FlushInterval, [this] { return stopping; });
        if (stopping) break;
        // With wakeMutex free during the write, the destructor can set the flag meanwhile, and the
        // loop sees it before sleeping again.
        lock.unlock();
        WritePending();
        lock.lock();
    }
}

void AnalyticsFileSink::WriteChunk(const std::string& chunk, uint64_t records) {
    // A file that could not be opened is tried again with each chunk, so recording resumes once
    // the folder can be written.
    if (fd < 0 && !OpenFile()) return Fail(records, failure);
    // Record by record, so that a file is rotated before the record that would overfill it.
    size_t begin = 0;
    uint64_t done = 0;
    while (begin < chunk.size()) {
        size_t end = chunk.find('\n', begin);
        end = end == std::string::npos ? chunk.size() : end + 1;
        const uintmax_t length = end - begin;
        // With a limit of 1000 and 950 bytes in the file, a record of 50 still fits and one of 80
        // rotates first. An empty file takes a record of any length, so an oversized one gets a
        // file instead of rotating an empty one.
        if (fileBytes > 0 && fileBytes + length > options.MaxFileBytes) {
            Rotate();
            if (fd < 0 && !OpenFile()) return Fail(records - done, failure);
        }
        // On failure the current record and those after it count as dropped: with 5 records and 2
        // done, that is 3.
        if (!WriteAll(std::string_view(chunk).substr(begin, length))) return Fail(records - done, failure);
        fileBytes += length;
        ++done;
        written.fetch_add(1, std::memory_order_relaxed);
        begin = end;
    }
}

bool AnalyticsFileSink::OpenFile() {
    std::error_code ec;
    std::filesystem::create_directories(options.Folder, ec);
    if (ec) {
        failure = options.Folder.string() + ": " + ec.message();
        return false;
    }
    const std::string path = CurrentFile().string();
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // The file is opened for appending, so what an earlier run left in it counts towards the
    // limit.
    fileBytes = ::fstat(fd, &info) == 0 ? static_cast<uintmax_t>(info.st_size) : 0;
    return true;
}

void AnalyticsFileSink::Rotate() {
    ::close(fd);
    fd = -1;
    std::error_code ec;
    std::filesystem::remove(RotatedFile(options.RotatedFiles), ec);
    // Goes from the oldest down so that no rename lands on a file still needed: with 4 rotated
    // files, number 4 is deleted, then 3 becomes 4, 2 becomes 3 and 1 becomes 2.
    for (int n = options.RotatedFiles - 1; n >= 1; --n)
        if (std::filesystem::exists(RotatedFile(n), ec)) std::filesystem::rename(RotatedFile(n), RotatedFile(n + 1), ec);
    if (options.RotatedFiles > 0)
        std::filesystem::rename(CurrentFile(), RotatedFile(1), ec);
    else
        std::filesystem::remove(CurrentFile(), ec);
    fileBytes = 0;
}

bool AnalyticsFileSink::WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes; the loop goes on with the rest, and repeats a
        // call that a signal interrupted.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = CurrentFile().string() + ": " + std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Called under ioMutex. Every failure adds to the dropped count, but only the first one arms the
// warning.
void AnalyticsFileSink::Fail(uint64_t records, const std::string& why) {
    dropped.fetch_add(records, std::memory_order_relaxed);
    if (!warned) {
        warned = true;
        failure = why;
        warningPending.store(true);
    }
}

// The exchange lets a single caller report. ioMutex is locked inside, so this must not be called
// while holding it.
void AnalyticsFileSink::ReportPendingWarning() {
    // The log belongs to the game's thread: a failure of the writer thread is told from here.
    if (!warningPending.exchange(false)) return;
    std::string why;
    {
        std::lock_guard io(ioMutex);
        why = failure;
    }
    Engine::Log::Warning("analytics: {} - records are not kept", why);
}

}  // namespace Classes::Impl::SDK
