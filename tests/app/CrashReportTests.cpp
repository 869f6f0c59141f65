// Crash reports from whole sessions: a child process plays until its level is loaded and dies
// (abort, a bad memory access, an uncaught exception); its report holds the keys, the log tail
// and a backtrace, and the next start mentions it once.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/SessionFixture.h"
#include "engine/Log.h"
#include "gameplay/maps/Map.h"

namespace {

// Each case forks the test process; the child plays a session and calls the case's crash function,
// while the parent waits and then searches the data folder both share for crash-*.txt. The parent
// starts no session of its own until it has read that report. It then starts twice in the same
// folder: the first start must log the report's path, the second must stay silent.
struct CrashCase {
    const char* name;
    void (*crash)();
    const char* reason;
};

void Abort() { std::abort(); }
// Address 16 is the 0x10 in this case's expected reason, so the two change together. The volatile
// keeps the store from being optimised away.
void BadMemoryAccess() {
    volatile int* wild = reinterpret_cast<volatile int*>(uintptr_t{16});
    *wild = 1;
}
// Thrown on its own thread, the exception finds no handler and ends in std::terminate. On the
// test's thread GoogleTest could catch it, and the process would live on.
void UncaughtException() {
    std::thread([] { throw std::runtime_error("the level ran out of floor"); }).join();
}

class CrashReportTest : public AppTests::SessionFixture, public ::testing::WithParamInterface<CrashCase> {
protected:
    std::vector<std::filesystem::path> Reports() const {
        std::vector<std::filesystem::path> reports;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("crash-") && name.ends_with(".txt")) reports.push_back(entry.path());
        }
        return reports;
    }
    /// In a child process: a session until the first level is loaded, one marked log line, the crash.
    void CrashInChild() {
        const pid_t child = ::fork();
        // A failed ASSERT leaves this helper but not the test that called it; the test then stops
        // at its own check for exactly one report.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The wait gives up at 1200 frames and crashes anyway; the report's load_state line
            // then tells whether the level was there.
            Start();
            while (!Classes::Impl::Gameplay::Maps::Map::Loaded() && session->FrameCount() < 1200) session->Frame();
            Engine::Log::Info("the last words before the crash");
            // If the crash function returns, _exit(0) ends the child before it can run the rest of
            // the test as a second copy, and status 0 is what the parent rejects. Death by a
            // signal and a non-zero exit both pass.
            GetParam().crash();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child was meant to crash";
    }
};

TEST_P(CrashReportTest, TheReportHoldsTheKeysTheLogTailAndABacktraceAndTheNextStartSaysWhereItIs) {
    CrashInChild();
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream in(reports[0]);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find(std::string("reason: ") + GetParam().reason), std::string::npos) << report;
    // The newline ends each value, so "map01" does not match a longer name such as "map010".
    for (const char* key : {"load_state = loaded\n", "map_name = map01\n", "in_slowmo = false\n"})
        EXPECT_NE(report.find(key), std::string::npos) << key << "\n" << report;
    EXPECT_NE(report.find("[info] the last words before the crash\n"), std::string::npos);
    const size_t backtrace = report.find("[backtrace]\n");
    // This must stop the test: npos + 100 wraps round to 99, and the length check below would pass
    // for nearly any report.
    ASSERT_NE(backtrace, std::string::npos);
    EXPECT_GT(report.size(), backtrace + 100) << "the backtrace has frames";

    Start();
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning, "crash report is " + reports[0].string()), 1);
    Restart();
    // Without this the first start's warning would still be counted after the second.
    log.Sink().Clear();
    Start();
    EXPECT_EQ(log.Sink().Count("crash report"), 0) << "a report is mentioned once";
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashReportTest,
                         ::testing::Values(CrashCase{"Abort", Abort, "fatal signal 6 SIGABRT"},
                                           CrashCase{"BadMemoryAccess", BadMemoryAccess,
                                                     "fatal signal 11 SIGSEGV (bad memory access) at address 0x10"},
                                           CrashCase{"UncaughtException", UncaughtException,
                                                     "uncaught exception: the level ran out of floor"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
