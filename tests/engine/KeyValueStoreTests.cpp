/*
 * Exercises a key-value store that keeps typed ints, floats and strings in a JSON file. Most tests
 * set values, save, and read the file back through a second store, so what is compared went
 * through the disk and not through memory. Others feed it damaged files, which must be reported in
 * one log line, moved aside and replaced by an empty store. The last test kills a writing process
 * again and again and checks that the file left behind is complete. The fixture gives each test
 * its own folder and captures the log from the start.
 */
#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/ScopedTempDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

namespace {

using Engine::KeyValueStore;
using Engine::LogLevel;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a moved file can be compared exactly with what was
// written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view text) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and a
    // store may open the file right after.
    std::ofstream(path, std::ios::binary) << text;
}

// The order of the result is whatever the directory iterator gives, which is unspecified; callers
// that compare several files have to sort.
std::vector<fs::path> FilesStartingWith(const fs::path& directory, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    return found;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Has to stay above the file member, whose initializer uses it; members are built in the order
    // of declaration.
    EngineTests::ScopedTempDirectory folder;
    fs::path file = folder / "settings.json";
    Engine::ScopedLogCapture log;

    /// A second store on the same file, as the next run of the game would see it.
    KeyValueStore Reloaded() {
        // Reads only what was saved: changes still unsaved in the first store do not show up here.
        KeyValueStore next(file);
        EXPECT_TRUE(next.Load());
        return next;
    }
};

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreWithoutError) {
    KeyValueStore store(file);
    EXPECT_TRUE(store.Load());
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(log.Sink().Lines().empty());
}

TEST_F(KeyValueStoreTest, FloatsSurviveSaveAndLoadBitForBit) {
    // Chosen where a text round trip tends to lose something: the sign of zero, values without an
    // exact decimal form, the ends of the range, the smallest denormal and the infinities.
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded to
    // 16777216 before it is stored.
    const float cases[] = {0.0f,
                           -0.0f,
                           0.1f,
                           1.0f / 3.0f,
                           -123456.789f,
                           16777217.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::epsilon(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    KeyValueStore store(file);
    for (size_t i = 0; i < std::size(cases); ++i) store.SetFloat("f" + std::to_string(i), cases[i]);
    ASSERT_TRUE(store.Save());
    KeyValueStore next = Reloaded();
    // Bits are compared because -0.0f == 0.0f is true and would hide a lost sign. The default of
    // 42 is not among the cases, so a key missing from the file fails too.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(next.GetFloat("f" + std::to_string(i), 42.0f)),
                  std::bit_cast<uint32_t>(cases[i]))
            << "case " << i << " = " << cases[i];
}

TEST_F(KeyValueStoreTest, NaNSurvivesAsNaN) {
    KeyValueStore store(file);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
    // NaN compares unequal to itself, so only its being NaN is checked, not its exact bits.
    EXPECT_TRUE(std::isnan(Reloaded().GetFloat("nan")));
}

TEST_F(KeyValueStoreTest, IntsAndStringsSurviveSaveAndLoad) {
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    // The string with the embedded NUL is given its length, 3 + 1 + 6 = 10, since a plain literal
    // would end at the NUL. The last one looks like a stored int entry and must still come back as
    // text.
    const std::string strings[] = {"", "plain", "quote \" backslash \\ newline \n tab \t", "Grüße, 日本",
                                   std::string("nul\0inside", 10), "{\"int\": 5}"};
    KeyValueStore store(file);
    for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i) store.SetString("s" + std::to_string(i), strings[i]);
    store.SetString("key with \"quotes\" and ünïcode", "x");
    ASSERT_TRUE(store.Save());
    // A successful save leaves no temporary file next to the real one.
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "settings.json.tmp").empty());

    KeyValueStore next = Reloaded();
    // The default 7 is not one of the saved values, so a lost key cannot pass as a match.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(next.GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(next.GetString("s" + std::to_string(i), "default"), strings[i]);
    EXPECT_EQ(next.GetString("key with \"quotes\" and ünïcode"), "x");
}

TEST_F(KeyValueStoreTest, InvalidUtf8IsSavedAsReplacementCharacter) {
    KeyValueStore store(file);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    store.SetString("name", "a\xff" "b");
    store.SetInt("other", 3);
    ASSERT_TRUE(store.Save());
    KeyValueStore next = Reloaded();
    // EF BF BD is the UTF-8 form of U+FFFD. The single bad byte is replaced, its neighbours stay,
    // and the save still succeeds.
    EXPECT_EQ(next.GetString("name"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(next.GetInt("other"), 3);
}

TEST_F(KeyValueStoreTest, WrongTypeReadsTheDefaultAndSetReplacesTheType) {
    KeyValueStore store(file);
    store.SetInt("k", 5);
    // No conversion between types: the stored int 5 reads as the default 2.5, not as 5.0.
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetInt("missing", -4), -4);
    EXPECT_EQ(store.TypeOf("k"), KeyValueStore::ValueType::Int);

    // A key holds one value of one type, so setting a string drops the int, and reading the int
    // now gives the default.
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.TypeOf("k"), KeyValueStore::ValueType::String);
    EXPECT_EQ(store.TypeOf("missing"), std::nullopt);
}

TEST_F(KeyValueStoreTest, DirtyOnlyWhenSomethingChanged) {
    KeyValueStore store(file);
    ASSERT_TRUE(store.Load());
    // Deleting a missing key and clearing an empty store change nothing, so neither may mark the
    // store as needing a save.
    store.DeleteKey("missing");
    store.DeleteAll();
    EXPECT_FALSE(store.IsDirty());

    store.SetFloat("f", 0.0f);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());

    store.SetFloat("f", 0.0f);
    EXPECT_FALSE(store.IsDirty()) << "same value";
    // The two zeros are equal under ==, so the check for a change has to look deeper than that;
    // otherwise the new sign would never reach the file.
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.IsDirty()) << "-0 is another value on disk";
    ASSERT_TRUE(store.Save());

    // Zero again, but as an int: the type is part of the value.
    store.SetInt("f", 0);
    EXPECT_TRUE(store.IsDirty()) << "another type";
    ASSERT_TRUE(store.Save());
    store.DeleteKey("f");
    EXPECT_TRUE(store.IsDirty());
    // Loading replaces what is in memory with the file's content, which also clears the dirty
    // flag.
    ASSERT_TRUE(store.Load());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.TypeOf("f"), KeyValueStore::ValueType::Int) << "Load dropped the unsaved delete";
}

TEST_F(KeyValueStoreTest, DeleteAllSavesAnEmptyStore) {
    KeyValueStore store(file);
    store.SetInt("a", 1);
    store.SetString("b", "x");
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    // Looks at the file and not just at memory: old entries must not survive on disk after the
    // empty store was saved.
    KeyValueStore next = Reloaded();
    EXPECT_FALSE(next.HasKey("a"));
    EXPECT_FALSE(next.HasKey("b"));
}

TEST_F(KeyValueStoreTest, SaveIntoAMissingFolderFailsAndStaysDirty) {
    KeyValueStore store(folder / "no-such-folder" / "settings.json");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    // The change is still pending, so a later attempt can write it.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "no-such-folder"), 1);
}

TEST_F(KeyValueStoreTest, ARepeatedSaveFailureIsReportedOnceAndAgainOnlyAfterASuccess) {
    // The runtime retries a dirty store every frame: a folder that cannot be written must not
    // flood the log.
    fs::path missing = folder / "later";
    KeyValueStore store(missing / "settings.json");
    store.SetInt("a", 1);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "Saving settings failed"), 1);

    fs::create_directory(missing);
    // Works with no new change because the failed saves kept the store dirty. This success also
    // arms the error report again.
    EXPECT_TRUE(store.Save());
    fs::remove_all(missing);
    // A different value from before, since setting 1 again would leave the store clean.
    store.SetInt("a", 2);
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(store.Save());
    // The log covers the whole test: one line from the first run of failures and one from the
    // second.
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "Saving settings failed"), 2);
}

TEST_F(KeyValueStoreTest, AFolderInPlaceOfTheFileIsReportedNotMoved) {
    // A folder under the file's name is an error of another kind than bad content: the load fails,
    // but nothing is moved aside.
    fs::create_directory(file);
    KeyValueStore store(file);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "settings.json"), 1);
    EXPECT_TRUE(fs::is_directory(file));
}

// One row of the table: the file's text and two fragments that its error line must contain. The
// name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct BadFile {
    const char* name;
    std::string text;
    const char* place;    // expected in the error line
    const char* problem;  // expected in the error line
};

class KeyValueStoreBadFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(KeyValueStoreBadFileTest, IsReportedOnceMovedAsideAndReplacedByAnEmptyStore) {
    const BadFile& bad = GetParam();
    WriteFile(file, bad.text);

    KeyValueStore store(file);
    // Set before the load to show that a failed load also clears what was in memory.
    store.SetInt("stale", 1);
    EXPECT_FALSE(store.Load());
    EXPECT_FALSE(store.HasKey("stale"));
    // The key a is the one that the Entry helper below writes, so rows with a good frame and one
    // bad entry are covered as well.
    EXPECT_FALSE(store.HasKey("a")) << "nothing of a bad file is loaded";

    // Has to be an assert: the next line takes a reference to the first element.
    ASSERT_EQ(log.Sink().Lines().size(), 1u);
    const auto& line = log.Sink().Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.message.find(file.string()), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(bad.place), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(bad.problem), std::string::npos) << line.message;

    EXPECT_FALSE(fs::exists(file));
    auto aside = FilesStartingWith(folder.Path(), "settings.json.corrupt-");
    // Exactly one file was moved, its bytes unchanged, and the error line gives its new name so
    // that a user can find it.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), bad.text);
    EXPECT_NE(line.message.find(aside[0].filename().string()), std::string::npos) << line.message;

    // The store stays usable after the failure, and the path is free for a normal save.
    store.SetInt("fresh", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Reloaded().GetInt("fresh"), 2);
}

// Wraps one value in an otherwise valid file, so only that value can be at fault: Entry("5") gives
// {"version": 1, "values": {"a": 5}}.
std::string Entry(const std::string& entry) { return R"({"version": 1, "values": {"a": )" + entry + "}}"; }

// The rows go from broken JSON over a wrong frame to single bad entries. The truncated text is 41
// characters long, so its error is at column 42, just past the end. The limits sit one step
// outside the range: 2147483648 is the largest 32-bit int plus one. 1e400 is too large even for a
// double and fails while parsing, whereas 1e39 fits a double but not a float, whose maximum is
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyValueStoreBadFileTest,
    ::testing::Values(
        BadFile{"Truncated", R"({"version": 1, "values": {"a": {"int": 1})", "line 1, column 42", "unexpected end of input"},
        BadFile{"SyntaxErrorOnLaterLine", "{\n  \"version\": 1,\n  \"values\": {\n    \"a\": {\"int\": 1,}\n  }\n}",
                "line 4, column", "syntax error"},
        BadFile{"Empty", "", "line 1, column 1", "unexpected end of input"},
        BadFile{"TrailingGarbage", R"({"version": 1, "values": {}} x)", "line 1", "syntax error"},
        BadFile{"NumberOverflow", Entry(R"({"float": 1e400})"), "1e400", "overflow"},
        BadFile{"NotAnObject", "[1, 2]", "top level", "expected an object"},
        BadFile{"NoVersion", R"({"values": {}})", "top level", "\"version\" is missing"},
        BadFile{"FutureVersion", R"({"version": 2, "values": {}})", "\"version\"", "unsupported version 2"},
        BadFile{"VersionAsText", R"({"version": "1", "values": {}})", "\"version\"", "unsupported version \"1\""},
        BadFile{"NoValues", R"({"version": 1})", "top level", "\"values\" is missing"},
        BadFile{"ValuesNotAnObject", R"({"version": 1, "values": [1]})", "\"values\"", "expected an object"},
        BadFile{"BareNumber", Entry("5"), "key \"a\"", "expected {\"int\""},
        BadFile{"TwoTags", Entry(R"({"int": 1, "float": "1"})"), "key \"a\"", "expected {\"int\""},
        BadFile{"UnknownTag", Entry(R"({"bool": true})"), "key \"a\"", "unknown value type \"bool\""},
        BadFile{"IntAsText", Entry(R"({"int": "5"})"), "key \"a\"", "\"int\" must be an integer, found \"5\""},
        BadFile{"IntFraction", Entry(R"({"int": 1.5})"), "key \"a\"", "\"int\" must be an integer, found 1.5"},
        BadFile{"IntTooLarge", Entry(R"({"int": 2147483648})"), "key \"a\"", "outside the 32-bit range"},
        BadFile{"IntTooSmall", Entry(R"({"int": -2147483649})"), "key \"a\"", "outside the 32-bit range"},
        BadFile{"FloatBadText", Entry(R"({"float": "abc"})"), "key \"a\"", "\"abc\" is not a float"},
        BadFile{"FloatTrailingText", Entry(R"({"float": "1.5x"})"), "key \"a\"", "is not a float"},
        BadFile{"FloatOutOfRange", Entry(R"({"float": 1e39})"), "key \"a\"", "outside the float range"},
        BadFile{"FloatTextOutOfRange", Entry(R"({"float": "1e39"})"), "key \"a\"", "is not a float"},
        BadFile{"FloatAsBool", Entry(R"({"float": true})"), "key \"a\"", "must be a number or its text"},
        BadFile{"StringAsNumber", Entry(R"({"string": 5})"), "key \"a\"", "\"string\" must be a string"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST_F(KeyValueStoreTest, AHandEditedFloatNumberIsAccepted) {
    WriteFile(file, Entry(R"({"float": 0.25})"));
    KeyValueStore store(file);
    EXPECT_TRUE(store.Load());
    // 0.25 is exact in binary, so a plain comparison is enough.
    EXPECT_EQ(store.GetFloat("a"), 0.25f);
}

TEST_F(KeyValueStoreTest, ASecondBadFileDoesNotOverwriteTheFirst) {
    // Both rounds run back to back, so the names of the moved files have to differ even when the
    // moves are only moments apart.
    for (const char* text : {"first", "second"}) {
        WriteFile(file, text);
        KeyValueStore store(file);
        EXPECT_FALSE(store.Load());
    }
    auto aside = FilesStartingWith(folder.Path(), "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    // Sorted because the directory may list the two files in either order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// A child process saves in a tight loop (a large padding value makes each write take a while) and
// is killed at varied moments. Whatever moment the kill hits, the next load must find a complete
// state: the three counter keys are always set together, and the counter never goes back.
[[noreturn]] void SaveForever(const fs::path& file, int readyPipe) {
    KeyValueStore store(file);
    // _exit skips the exit handlers and stdio buffers inherited from the test process through
    // fork, which must not run or be flushed a second time.
    if (!store.Load()) ::_exit(3);
    // Continues from the saved counter, which is what lets the parent demand that it never goes
    // back from one round to the next.
    int32_t counter = store.GetInt("counter");
    // Sent only after the load succeeded, so the parent does not kill a writer that is still
    // starting.
    if (::write(readyPipe, "r", 1) != 1) ::_exit(4);
    for (;;) {
        ++counter;
        store.SetInt("counter", counter);
        store.SetString("counterText", std::to_string(counter));
        store.SetFloat("half", float(counter) * 0.5f);
        // Length and letter change with the counter, so successive files differ in size and
        // content: counter 1000 gives 400023 times the letter m.
        store.SetString("padding", std::string(400000 + counter % 977, char('a' + counter % 26)));
        store.Save();
    }
}

TEST_F(KeyValueStoreTest, KillingTheWriterAtAnyMomentLeavesAReadableCompleteState) {
    int32_t previous = 0;
    // Starts a writer, waits until `killNow` says so, kills it and checks the file it left.
    auto round = [&](int number, const std::function<bool()>& killNow) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Never returns, so the child does not run on into the rest of the test.
            SaveForever(file, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // If the writer exits early, read returns 0 instead of blocking. That depends on the
        // parent having closed its own write end just before.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer failed to start in round " << number;
        ::close(ready[0]);
        while (!killNow()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the file while it is checked.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // kill also succeeds on a child that has exited but was not yet waited for, so only the
        // status shows whether the signal ended it.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own in round " << number;

        KeyValueStore store(file);
        // A missing file loads as an empty store, which is a valid result when the kill came
        // before the first save was done.
        ASSERT_TRUE(store.Load()) << "round " << number;
        int32_t counter = store.GetInt("counter");
        // With counter 0 nothing may have been saved yet, so the default text is "0". For any
        // other counter the default cannot match, and a missing counterText fails.
        EXPECT_EQ(store.GetString("counterText", counter == 0 ? "0" : ""), std::to_string(counter));
        EXPECT_EQ(store.GetFloat("half"), float(counter) * 0.5f);
        EXPECT_GE(counter, previous) << "round " << number;
        previous = counter;
    };
    for (int number = 0; number < 20; ++number) {
        // The delay grows with the square of the round: none for round 0, 168 microseconds for
        // round 1, about 50 ms for round 19. The clock starts before the fork, so in the early
        // rounds the time has often passed once the writer reports ready, and the kill follows at
        // once.
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(137 * number * number + 31 * number);
        round(number, [&] { return std::chrono::steady_clock::now() >= until; });
    }
    // On a loaded machine no save may have finished within those delays: one more round waits
    // (up to 30 s) until the file holds a saved counter, so that a save is proven to complete.
    if (previous == 0) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        round(20, [&] {
            // Loads while the writer is still saving, so this also checks reading in the middle of
            // its work; a half-written file would be moved aside and logged, and the last two
            // checks would fail.
            KeyValueStore peek(file);
            return std::chrono::steady_clock::now() >= giveUp || (peek.Load() && peek.GetInt("counter") > 0);
        });
    }
    EXPECT_GT(previous, 0) << "the writer never completed a save";
    // Covers all rounds together: no load ever judged the file to be damaged.
    EXPECT_TRUE(FilesStartingWith(folder.Path(), "settings.json.corrupt").empty());
    EXPECT_TRUE(log.Sink().Lines().empty());
}

}  // namespace
