// The analytics file: buffered records reach the disk on flush, on the writer's beat and at
// exit; full files rotate; an unwritable folder drops and counts records with one warning.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/ScopedTempDirectory.h"
#include "services/sdk/AnalyticsFileSink.h"
#include "services/sdk/AnalyticsRecordLine.h"

using Classes::Impl::SDK::AnalyticsFileSink;
using Classes::Impl::SDK::AnalyticsParameter;

namespace {

// A file that is absent or cannot be opened gives an empty list, the same as an empty file. The
// newline that ends the last record adds no extra line.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One record as a complete line; for a single digit it is 8 bytes with its newline, which the
// rotation test uses to size its files.
std::string Record(int n) { return "{\"n\":" + std::to_string(n) + "}\n"; }

class AnalyticsFileSinkTest : public ::testing::Test {
protected:
    // The writer thread is off unless asked for, so the moment of writing is decided by the test's
    // own calls and not by timing.
    AnalyticsFileSink::Options Options(bool writerThread = false) {
        AnalyticsFileSink::Options options;
        options.Folder = data / "analytics";
        options.WriterThread = writerThread;
        return options;
    }
    // The sinks are locals of the test bodies and end before this member, so the folder is still
    // there when a sink writes its remainder.
    EngineTests::ScopedTempDirectory data;
    Engine::ScopedLogCapture log;
};

TEST_F(AnalyticsFileSinkTest, RecordsWaitInMemoryUntilFlushedAndTheRestIsWrittenAtExit) {
    // The path is kept outside the block because the file is read again after the sink is gone.
    std::filesystem::path file;
    {
        AnalyticsFileSink sink(Options());
        file = sink.CurrentFile();
        for (int n = 0; n < 3; ++n) sink.Append(Record(n));
        EXPECT_TRUE(ReadLines(file).empty());
        sink.Flush();
        EXPECT_EQ(ReadLines(file).size(), 3u);
        // No flush follows these two; the end of the block must write them, after the first three
        // and without repeating those.
        sink.Append(Record(3));
        sink.Append(Record(4));
    }
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"{\"n\":0}", "{\"n\":1}", "{\"n\":2}", "{\"n\":3}", "{\"n\":4}"}));
    EXPECT_EQ(log.Sink().Lines().size(), 0u);
}

TEST_F(AnalyticsFileSinkTest, TheWriterThreadPutsRecordsOnDiskWithoutAFlush) {
    auto options = Options(true);
    options.FlushInterval = std::chrono::milliseconds(20);
    AnalyticsFileSink sink(options);
    sink.Append(Record(1));
    // The deadline keeps a writer that does nothing from hanging the test; normally the loop ends
    // after a beat or so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The file is read while the sink is still alive, so a record may be counted as written only
    // when it can already be read back.
    while (sink.WrittenRecords() < 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReadLines(sink.CurrentFile()), std::vector<std::string>{"{\"n\":1}"});
}

TEST_F(AnalyticsFileSinkTest, AFullFileRotatesAndTheOldestIsDeleted) {
    auto options = Options();
    options.MaxFileBytes = 3 * Record(0).size();  // three records a file
    options.RotatedFiles = 2;
    AnalyticsFileSink sink(options);
    // With 24 bytes a file, 0-2 fill the first, 3-5 the second, 6-8 the third, and 9 opens the
    // fourth. One current and two rotated files are kept, so the first is the one that goes.
    for (int n = 0; n < 10; ++n) sink.Append(Record(n));
    sink.Flush();
    // 0-2 were rotated out twice and deleted; the rest keep their order across the files.
    EXPECT_EQ(ReadLines(sink.RotatedFile(2)), (std::vector<std::string>{"{\"n\":3}", "{\"n\":4}", "{\"n\":5}"}));
    EXPECT_EQ(ReadLines(sink.RotatedFile(1)), (std::vector<std::string>{"{\"n\":6}", "{\"n\":7}", "{\"n\":8}"}));
    EXPECT_EQ(ReadLines(sink.CurrentFile()), std::vector<std::string>{"{\"n\":9}"});
    EXPECT_FALSE(std::filesystem::exists(sink.RotatedFile(3)));
    // The count is of records written, not of those still on disk: 10, though 7 are left.
    EXPECT_EQ(sink.WrittenRecords(), 10u);
}

TEST_F(AnalyticsFileSinkTest, AnUnwritableFolderWarnsOnceAndCountsTheDroppedRecords) {
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user running the test has.
    std::ofstream(data / "taken") << "a file where the folder should be";
    auto options = Options(true);
    options.Folder = data / "taken" / "analytics";
    {
        AnalyticsFileSink sink(options);
        for (int n = 0; n < 4; ++n) sink.Append(Record(n));
        sink.Flush();
        // The second round checks that a sink which has already failed goes on counting, 4 + 1 =
        // 5, without warning again.
        sink.Append(Record(4));
        sink.Flush();
        EXPECT_EQ(sink.DroppedRecords(), 5u);
        EXPECT_EQ(sink.WrittenRecords(), 0u);
    }
    // The log is checked after the sink has ended, so its last attempt to write is covered too.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning, "analytics:"), 1);
    EXPECT_EQ(log.Sink().Lines().size(), 1u);
}

TEST(AnalyticsRecordLineTest, HoldsTheHeaderAndTheParametersInTheirOrderWithTheirTypes) {
    // One parameter of each awkward kind: "true" must stay a string, the name holds characters
    // JSON has to escape, and infinity has no JSON number and becomes null. 59.5 is exact as a
    // float, so it can be compared for equality later.
    const std::vector<AnalyticsParameter> parameters{
        {"level", 3}, {"success", "true"}, {"average_fps", 59.5f}, {"name", "a \"quoted\"\nline\\"},
        {"broken", std::numeric_limits<double>::infinity()}};
    std::string line;
    Classes::Impl::SDK::AppendAnalyticsRecord(line, {1700000000.25, "abc", 3, "analytics", "level_end"}, parameters);
    ASSERT_EQ(line.back(), '\n');
    // The newline inside the name must be written as an escape, or one record would spread over
    // two lines and break readers that go line by line.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    // The ordered variant keeps the keys as they stand in the text; the plain json type would sort
    // them and hide a wrong order.
    auto record = nlohmann::ordered_json::parse(line);
    EXPECT_DOUBLE_EQ(record["time"].get<double>(), 1700000000.25);
    EXPECT_EQ(record["session"], "abc");
    EXPECT_EQ(record["level"], 3);
    EXPECT_EQ(record["source"], "analytics");
    EXPECT_EQ(record["event"], "level_end");
    std::vector<std::string> names;
    for (auto& [name, value] : record["params"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"level", "success", "average_fps", "name", "broken"}));
    EXPECT_TRUE(record["params"]["level"].is_number_integer());
    EXPECT_EQ(record["params"]["average_fps"].get<double>(), 59.5);
    EXPECT_EQ(record["params"]["name"], "a \"quoted\"\nline\\");
    EXPECT_TRUE(record["params"]["broken"].is_null());

    // The function appends to the string it is given, so the first record has to be cleared away.
    line.clear();
    Classes::Impl::SDK::AppendAnalyticsRecord(line, {0, "abc", std::nullopt, "tracker", "x"}, {});
    EXPECT_TRUE(nlohmann::json::parse(line)["level"].is_null());
}

}  // namespace
