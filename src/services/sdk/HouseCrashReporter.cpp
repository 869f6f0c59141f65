/*
 * Writes a text report when the process dies from a fatal signal or std::terminate, and lists
 * reports not announced before. Ordinary code fills Buffers ahead of time: the constructor sets
 * path and session, SetCustomKey the keys, and LogTailSink feeds Log. Install points the
 * process-wide handlers at those buffers. OnTerminate notes a reason and aborts, so both ways lead
 * to OnFatalSignal, which writes the report and passes the signal on. The handler state is global,
 * so one reporter can be installed at a time.
 */
#include "services/sdk/HouseCrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <set>

#include "engine/Log.h"

namespace Classes::Impl::SDK {

/// Everything the handler reads, filled beforehand by the game's thread.
struct HouseCrashReporter::Buffers {
    std::array<char, 4096> pathPrefix{};  // "<data dir>/crash-"
    // The texts in this struct are read by their stored length, not up to a terminating null.
    size_t pathPrefixLength = 0;
    std::array<char, 128> session{};
    size_t sessionLength = 0;
    // Two copies of the keys' text: the handler reads the one published last, complete.
    std::array<std::array<char, KeysBytes>, 2> keys{};
    std::array<size_t, 2> keysLength{};
    std::atomic<int> publishedKeys{0};
    std::array<std::array<char, LogLineBytes>, LogTailLines> lines{};
    std::array<uint16_t, LogTailLines> lineLength{};
    // Counts all lines logged so far, not those held; a line's slot is its number modulo
    // LogTailLines.
    std::atomic<uint32_t> lineCount{0};
    std::mutex linesMutex;  // between writers only; the handler never locks
    std::array<char, 1024> reason{};
    // Stays zero unless OnTerminate ran, which is how WriteReport tells that case from a plain
    // signal.
    std::atomic<size_t> reasonLength{0};
    std::array<char, 64 * 1024> alternateStack{};
};

namespace {

constexpr std::array FatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::string_view SeenFileName = "crash-reports.seen";

// Null while no reporter is installed. The handlers find their data here because a signal handler
// is given no pointer of the program's own.
std::atomic<HouseCrashReporter::Buffers*> installedBuffers{nullptr};
// Same order as FatalSignals, so one index serves both.
std::array<struct sigaction, FatalSignals.size()> previousActions{};
std::terminate_handler previousTerminate = nullptr;
stack_t previousStack{};
bool ownStack = false;
// Set once a report is begun and cleared by Install. A different fatal signal raised while writing
// then skips the report instead of starting another.
volatile sig_atomic_t reporting = 0;

// --- async-signal-safe helpers: fixed buffers and write(2) only ---

void WriteText(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        // Gives up silently, as a handler in a dying process has nobody to tell.
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, std::string_view text) { WriteText(fd, text.data(), text.size()); }

/// Digits of `value` in `base` into `out` (at least 20 characters); returns the length.
size_t FormatUnsigned(char* out, uint64_t value, unsigned base) {
    char reversed[24];
    size_t n = 0;
    // Digits come out lowest first and are turned round below: 26 in base 16 gives "a", "1", then
    // "1a". The test at the end lets 0 produce one digit.
    do {
        const unsigned digit = static_cast<unsigned>(value % base);
        reversed[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value /= base;
    } while (value > 0 && n < sizeof reversed);
    for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

void WriteUnsigned(int fd, uint64_t value, unsigned base = 10) {
    char digits[24];
    WriteText(fd, digits, FormatUnsigned(digits, value, base));
}

std::string_view SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV (bad memory access)";
        case SIGBUS: return "SIGBUS (bad memory access)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGILL: return "SIGILL (illegal instruction)";
        case SIGABRT: return "SIGABRT (aborted)";
        default: return "unknown signal";
    }
}

/// Opens "<prefix><unix time>.txt", or with "-1", "-2"... when that exists.
int OpenReportFile(HouseCrashReporter::Buffers& b, uint64_t unixTime) {
    char path[4096 + 64];
    std::memcpy(path, b.pathPrefix.data(), b.pathPrefixLength);
    size_t length = b.pathPrefixLength + FormatUnsigned(path + b.pathPrefixLength, unixTime, 10);
    for (unsigned attempt = 0; attempt < 10; ++attempt) {
        size_t end = length;
        if (attempt > 0) {
            path[end++] = '-';
            end += FormatUnsigned(path + end, attempt, 10);
        }
        // Five bytes, so that the terminating null which open needs is copied too.
        std::memcpy(path + end, ".txt", 5);
        // O_EXCL makes an existing name fail with EEXIST, so no earlier report is overwritten. A
        // second crash at time 1700000000 goes to the name ending in "-1"; once "-9" is taken too,
        // the result is -1.
        int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void WriteReport(HouseCrashReporter::Buffers& b, int signal, const siginfo_t* info) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int fd = OpenReportFile(b, static_cast<uint64_t>(now.tv_sec));
    if (fd < 0) return;
    WriteText(fd, "Railshot crash report\nreason: ");
    if (size_t reasonLength = b.reasonLength.load(); reasonLength > 0) {
        WriteText(fd, b.reason.data(), reasonLength);
    } else {
        WriteText(fd, "fatal signal ");
        WriteUnsigned(fd, static_cast<uint64_t>(signal));
        WriteText(fd, " ");
        WriteText(fd, SignalName(signal));
        // An abort is raised by the program itself, so it has no faulting address to print.
        if (info && signal != SIGABRT) {
            WriteText(fd, " at address 0x");
            WriteUnsigned(fd, reinterpret_cast<uintptr_t>(info->si_addr), 16);
        }
    }
    WriteText(fd, "\ntime: ");
    WriteUnsigned(fd, static_cast<uint64_t>(now.tv_sec));
    WriteText(fd, "\nsession: ");
    WriteText(fd, b.session.data(), b.sessionLength);
    WriteText(fd, "\n\n[keys]\n");
    // Read once, so that the text and its length come from the same copy.
    const int keys = b.publishedKeys.load();
    WriteText(fd, b.keys[keys].data(), b.keysLength[keys]);
    WriteText(fd, "\n[log] (the last lines, oldest first)\n");
    const uint32_t count = b.lineCount.load();
    const uint32_t first = count > HouseCrashReporter::LogTailLines ? count - HouseCrashReporter::LogTailLines : 0;
    for (uint32_t i = first; i < count; ++i) {
        const size_t slot = i % HouseCrashReporter::LogTailLines;
        WriteText(fd, b.lines[slot].data(), b.lineLength[slot]);
        WriteText(fd, "\n");
    }
    WriteText(fd, "\n[backtrace]\n");
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, depth, fd);
    ::close(fd);
}

void RestorePreviousAction(int signal) {
    for (size_t i = 0; i < FatalSignals.size(); ++i)
        if (FatalSignals[i] == signal) ::sigaction(signal, &previousActions[i], nullptr);
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    HouseCrashReporter::Buffers* buffers = installedBuffers.load();
    if (buffers && !reporting) {
        reporting = 1;
        WriteReport(*buffers, signal, info);
    }
    // On to whoever handled the signal before: the default action ends the process. A fault
    // repeats when the handler returns; a raised signal is delivered again once unblocked.
    RestorePreviousAction(signal);
    ::raise(signal);
}

/// Notes the exception's message as the reason, then aborts into the signal handler.
[[noreturn]] void OnTerminate() {
    if (HouseCrashReporter::Buffers* buffers = installedBuffers.load()) {
        std::string reason = "uncaught exception";
        if (std::exception_ptr current = std::current_exception()) {
            // Rethrowing is the way to reach the message of an exception known only by its
            // exception_ptr.
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                reason += ": ";
                reason += e.what();
            } catch (...) {
                reason += " (not a std::exception)";
            }
        } else {
            reason = "std::terminate called without an exception";
        }
        const size_t length = std::min(reason.size(), buffers->reason.size());
        std::memcpy(buffers->reason.data(), reason.data(), length);
        // Stored after the text is copied, so a nonzero length means the reason is complete.
        buffers->reasonLength.store(length);
    }
    // Raises SIGABRT, and OnFatalSignal then writes the report with this reason.
    std::abort();
}

void CopyInto(std::array<char, 4096>& target, size_t& length, std::string_view text) {
    // A longer text is cut at 4095 bytes.
    length = std::min(text.size(), target.size() - 1);
    std::memcpy(target.data(), text.data(), length);
}

/// Sends every log line of the game to the log tail.
class LogTail final : public Engine::LogSink {
public:
    // Keeps a plain reference, so the reporter must outlive every sink made from it.
    explicit LogTail(HouseCrashReporter& reporter) : reporter(reporter) {}
    void Write(Engine::LogLevel level, std::string_view message) override {
        std::string line = "[";
        line += Engine::LogLevelName(level);
        line += "] ";
        line += message;
        reporter.Log(line);
    }

private:
    HouseCrashReporter& reporter;
};

}  // namespace

HouseCrashReporter::HouseCrashReporter(std::filesystem::path dataDirectory_, std::string sessionId)
    : dataDirectory(std::move(dataDirectory_)), buffers(std::make_unique<Buffers>()) {
    CopyInto(buffers->pathPrefix, buffers->pathPrefixLength, (dataDirectory / ReportPrefix).string());
    buffers->sessionLength = std::min(sessionId.size(), buffers->session.size());
    std::memcpy(buffers->session.data(), sessionId.data(), buffers->sessionLength);
}

// Undoes Install: signal actions and terminate handler go back first, then the alternate stack,
// whose memory belongs to the buffers freed after this body. A reporter that was never installed
// leaves the global state alone.
HouseCrashReporter::~HouseCrashReporter() {
    if (!installed) return;
    for (size_t i = 0; i < FatalSignals.size(); ++i) ::sigaction(FatalSignals[i], &previousActions[i], nullptr);
    std::set_terminate(previousTerminate);
    if (ownStack) ::sigaltstack(&previousStack, nullptr);
    ownStack = false;
    installedBuffers.store(nullptr);
}

bool HouseCrashReporter::Install() {
    HouseCrashReporter::Buffers* none = nullptr;
    // The exchange succeeds only while no other reporter is installed. It also publishes the
    // buffers before any handler is set, so the handlers find them.
    if (installed || !installedBuffers.compare_exchange_strong(none, buffers.get())) return false;
    installed = true;
    reporting = 0;
    // The first backtrace loads the unwinder, which allocates: never let that happen in the handler.
    void* frames[4];
    ::backtrace(frames, 4);
    // A stack of its own, so that a stack overflow can still be reported (unless one is set).
    ::sigaltstack(nullptr, &previousStack);
    // A stack that is already set is kept and used. sigaltstack concerns the calling thread only,
    // so this one serves the thread that calls Install.
    if (previousStack.ss_flags & SS_DISABLE) {
        stack_t stack{};
        stack.ss_sp = buffers->alternateStack.data();
        stack.ss_size = buffers->alternateStack.size();
        ownStack = ::sigaltstack(&stack, nullptr) == 0;
    }
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_SIGINFO passes the siginfo_t that holds the fault address; SA_ONSTACK runs the handler on
    // the alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < FatalSignals.size(); ++i) ::sigaction(FatalSignals[i], &action, &previousActions[i]);
    previousTerminate = std::set_terminate(OnTerminate);
    return true;
}

void HouseCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    std::lock_guard lock(keysMutex);
    auto found = keys.find(key);
    // An unchanged value needs no new text, so setting the same key repeatedly stays cheap.
    if (found != keys.end() && found->second == value) return;
    if (found == keys.end())
        keys.emplace(std::string(key), std::string(value));
    else
        found->second = std::string(value);
    RebuildKeys();
}

// Called with keysMutex held. Writes the whole text into the copy that is not published and then
// switches the index, so a signal arriving midway still finds the previous text whole.
void HouseCrashReporter::RebuildKeys() {
    const int target = 1 - buffers->publishedKeys.load();
    std::array<char, KeysBytes>& text = buffers->keys[target];
    size_t length = 0;
    for (const auto& [key, value] : keys) {
        // The 4 covers " = " and the newline: key "level" with value "12" needs 5 + 2 + 4 = 11
        // bytes. The first entry that does not fit ends the text, and those after it are left out
        // too.
        const size_t needed = key.size() + value.size() + 4;
        if (length + needed > text.size()) break;
        std::memcpy(text.data() + length, key.data(), key.size());
        length += key.size();
        std::memcpy(text.data() + length, " = ", 3);
        length += 3;
        std::memcpy(text.data() + length, value.data(), value.size());
        length += value.size();
        text[length++] = '\n';
    }
    buffers->keysLength[target] = length;
    buffers->publishedKeys.store(target);
}

void HouseCrashReporter::Log(std::string_view line) {
    std::lock_guard lock(buffers->linesMutex);
    const uint32_t index = buffers->lineCount.load();
    const size_t slot = index % LogTailLines;
    // Longer lines are cut to the slot's size.
    const size_t length = std::min(line.size(), LogLineBytes);
    std::memcpy(buffers->lines[slot].data(), line.data(), length);
    // Newlines become spaces, so that each entry stays one line in the report.
    std::replace(buffers->lines[slot].begin(), buffers->lines[slot].begin() + static_cast<std::ptrdiff_t>(length), '\n', ' ');
    buffers->lineLength[slot] = static_cast<uint16_t>(length);
    // Raised last, so a new line is counted only when its text and length are in place.
    buffers->lineCount.store(index + 1);
}

std::shared_ptr<Engine::LogSink> HouseCrashReporter::LogTailSink() { return std::make_shared<LogTail>(*this); }

std::vector<std::filesystem::path> HouseCrashReporter::AnnounceNewReports(const std::filesystem::path& dataDirectory) {
    const std::filesystem::path seenFile = dataDirectory / SeenFileName;
    // Names already announced, one on each line of the file; if it does not exist yet, the set
    // stays empty.
    std::set<std::string> seen;
    {
        std::ifstream in(seenFile);
        for (std::string name; std::getline(in, name);) seen.insert(name);
    }
    std::vector<std::filesystem::path> reports;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dataDirectory, ec)) {
        const std::string name = entry.path().filename().string();
        // The ".txt" test also keeps the list of seen names itself out of the result.
        if (name.starts_with(ReportPrefix) && name.ends_with(".txt") && !seen.contains(name))
            reports.push_back(entry.path());
    }
    std::sort(reports.begin(), reports.end());
    if (reports.empty()) return reports;
    // Opened for appending, so earlier names stay and each report is announced once.
    std::ofstream out(seenFile, std::ios::app);
    for (const auto& report : reports) {
        Engine::Log::Warning("the game crashed in an earlier run; the crash report is {}", report.string());
        out << report.filename().string() << '\n';
    }
    return reports;
}

}  // namespace Classes::Impl::SDK
