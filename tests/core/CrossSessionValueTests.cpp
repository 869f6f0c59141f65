/*
 * Writes typed values and reads them back through the key-value store, checking both the text that
 * lands under the "CSV_" keys and what comes out of good, bad and missing text. Most tests put
 * text straight into the fixture's store and read it through a CrossSessionValue, or write through
 * the value and look at the stored text. Two tables cover the text forms type by type, and a third
 * covers the bounds of the level number. The other tests follow a value through a run: reads go to
 * the store until the first write, after which the run keeps its own value. Restart saves the
 * store and begins a new run, which knows only what was stored.
 */
#include "core/CrossSessionValue.h"

#include "core/CrossSession.h"
#include "core/CrossSessionValueExtensions.h"
#include "core/CrossSessionFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <limits>

namespace CoreTests {
enum class Tint { Red, Green, Blue };
enum class Plain : uint8_t { A, B };  // no names: stored by number
}  // namespace CoreTests

// Stored by name, but read by name or number: "2" gives Blue, so the order of the names must match
// the values.
RAILSHOT_ENUM_NAMES(CoreTests::Tint, "Red", "Green", "Blue");

namespace CoreTests {
namespace {

using Classes::Core::CrossSession;
using Classes::Core::CrossSessionValue;
using Classes::Core::CrossSessionValueExtensions;
using Engine::KeyValueStore;
using Engine::LogLevel;

// These overloads turn a value into text, so that one table of cases can hold results of different
// types.
std::string Render(int32_t value) { return std::to_string(value); }
std::string Render(float value) { return fmt::format("{}", value); }
// Lower case on purpose for telling the two apart: the store writes "True" and "False", so "true"
// here is the parsed value and not the stored text echoed back.
std::string Render(bool value) { return value ? "true" : "false"; }
std::string Render(const std::string& value) { return value; }
// Uses the store's own writer, so a value without a name renders as its number, such as 7.
std::string Render(Tint value) { return Classes::Core::CrossSessionText::WriteEnum(value); }
std::string Render(Plain value) { return std::to_string(int(value)); }

TEST_F(CrossSessionFixture, AFreshInstallReportsLevelZeroAndEverySwitchOn) {
    EXPECT_EQ(CrossSession::LevelNumber().Value(), 0);
    EXPECT_TRUE(CrossSession::IsHapticEnabled().Value());
    EXPECT_TRUE(CrossSession::IsSoundEnabled().Value());
    EXPECT_TRUE(CrossSession::IsMusicEnabled().Value());
    // The defaults above come from the code, not from the store: having been read does not make a
    // value saved.
    EXPECT_FALSE(CrossSession::LevelNumber().IsSavedToStore());
    EXPECT_EQ(CrossSession::IsMusicEnabled().StoreKey(), "CSV_IsMusicEnabled");
    EXPECT_FALSE(store.IsDirty()) << "reading writes nothing";
    EXPECT_TRUE(log.Sink().Lines().empty());
}

// One row of the write table. The type of the value is hidden inside the function, so rows of
// different types fit in one list.
struct WriteCase {
    const char* name;
    // Must run inside the test body: the table is built before the fixture makes its store the
    // current one.
    std::function<std::string()> write;  // writes one value, returns its store key
    const char* text;
};

class CrossSessionWriteTest : public CrossSessionFixture, public ::testing::WithParamInterface<WriteCase> {};

template <typename T>
std::function<std::string()> Writing(T value) {
    // Captures by copy, since the function runs long after Writing has returned.
    return [value] {
        // The default is T{}, so the EmptyText row writes a value equal to its default. That must
        // still reach the store; a write skipped as "no change" would leave the key missing.
        CrossSessionValue<T> persistent("Written", T{});
        persistent.SetValue(value);
        return persistent.StoreKey();
    };
}

TEST_P(CrossSessionWriteTest, StoresTheTextForm) {
    std::string key = GetParam().write();
    // Numbers and flags are stored as text too, so the type of the entry is checked before its
    // content.
    EXPECT_EQ(store.TypeOf(key), KeyValueStore::ValueType::String);
    EXPECT_EQ(Stored(key), GetParam().text);
}

// Floats use the shortest text that reads back as the same number: 0.1f gives "0.1", the smallest
// denormal "1e-45", and negative zero keeps its sign. An enum value without a name falls back to
// its number, so static_cast<Tint>(7) gives "7". The last argument turns the row's name into part
// of the test name, so a name may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, CrossSessionWriteTest,
    ::testing::Values(
        WriteCase{"LevelNumber",
                  [] {
                      CrossSession::LevelNumber().SetValue(5);
                      return std::string("CSV_LevelNumber");
                  },
                  "5"},
        WriteCase{"MusicOff",
                  [] {
                      CrossSession::IsMusicEnabled().SetValue(false);
                      return std::string("CSV_IsMusicEnabled");
                  },
                  "False"},
        WriteCase{"BoolTrue", Writing(true), "True"}, WriteCase{"NegativeInt", Writing(int32_t(-12)), "-12"},
        WriteCase{"IntMin", Writing(std::numeric_limits<int32_t>::min()), "-2147483648"},
        WriteCase{"FloatShortest", Writing(0.1f), "0.1"}, WriteCase{"FloatWhole", Writing(3.0f), "3"},
        WriteCase{"FloatNegativeZero", Writing(-0.0f), "-0"},
        WriteCase{"FloatDenormal", Writing(std::numeric_limits<float>::denorm_min()), "1e-45"},
        WriteCase{"NamedEnum", Writing(Tint::Blue), "Blue"},
        WriteCase{"EnumValueWithoutName", Writing(static_cast<Tint>(7)), "7"},
        WriteCase{"EnumWithoutNames", Writing(Plain::B), "1"},
        WriteCase{"Text", Writing(std::string("héllo, \"world\"")), "héllo, \"world\""},
        WriteCase{"EmptyText", Writing(std::string()), ""}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

// One row of the read table: the text in the store, what a read must give, and whether the read
// must log an error.
struct ReadCase {
    const char* name;
    std::function<std::string()> read;  // reads "CSV_Read" with a typed default, rendered
    std::string stored;
    std::string expected;
    bool reportsError;
};

// Makes the value only when called, so the read happens after the test has put its text under
// "CSV_Read". The default should differ from the good result, or a failed read would look like a
// good one; the int rows use 77 for this.
template <typename T>
std::function<std::string()> ReadingAs(T defaultValue) {
    return [defaultValue] { return Render(CrossSessionValue<T>("Read", defaultValue).Value()); };
}

class CrossSessionReadTest : public CrossSessionFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CrossSessionReadTest, ParsesTheStoredTextOrReportsAndUsesTheDefault) {
    const ReadCase& c = GetParam();
    store.SetString("CSV_Read", c.stored);
    // Read exactly once, because the check below expects exactly one line in the log.
    EXPECT_EQ(c.read(), c.expected);
    if (c.reportsError) {
        // An ASSERT, since the first line is taken by index right after.
        ASSERT_EQ(log.Sink().Lines().size(), 1u);
        const auto& line = log.Sink().Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.message.find("CSV_Read"), std::string::npos) << line.message;
        EXPECT_NE(line.message.find("\"" + c.stored + "\""), std::string::npos) << line.message;
        EXPECT_EQ(Stored("CSV_Read"), c.stored) << "the bad text stays until the next write";
    } else {
        EXPECT_TRUE(log.Sink().Lines().empty());
    }
}

// The whole text must parse: "5abc" and "1,5" are refused, not cut short to 5 and 1. Numbers must
// fit the type: 2147483648 is one above the largest int32_t, 1e39 is beyond float's maximum of
// about 3.4e38, and 300 does not fit the uint8_t under Plain. Flags ignore case but take no "yes"
// or "1", while enum names must match in case. Empty text is an error for an int and a proper
// value for a string.
INSTANTIATE_TEST_SUITE_P(
    Table, CrossSessionReadTest,
    ::testing::Values(
        ReadCase{"Int", ReadingAs<int32_t>(77), "5", "5", false},
        ReadCase{"IntNegative", ReadingAs<int32_t>(77), "-12", "-12", false},
        ReadCase{"IntMax", ReadingAs<int32_t>(77), "2147483647", "2147483647", false},
        ReadCase{"IntFraction", ReadingAs<int32_t>(77), "1.5", "77", true},
        ReadCase{"IntLetters", ReadingAs<int32_t>(77), "abc", "77", true},
        ReadCase{"IntTrailingLetters", ReadingAs<int32_t>(77), "5abc", "77", true},
        ReadCase{"IntEmpty", ReadingAs<int32_t>(77), "", "77", true},
        ReadCase{"IntOverflow", ReadingAs<int32_t>(77), "2147483648", "77", true},
        ReadCase{"Float", ReadingAs(7.5f), "0.1", "0.1", false},
        ReadCase{"FloatExponent", ReadingAs(7.5f), "-2.5e-3", "-0.0025", false},
        ReadCase{"FloatNegativeZero", ReadingAs(7.5f), "-0", "-0", false},
        ReadCase{"FloatInfinity", ReadingAs(7.5f), "inf", "inf", false},
        ReadCase{"FloatDecimalComma", ReadingAs(7.5f), "1,5", "7.5", true},
        ReadCase{"FloatLetters", ReadingAs(7.5f), "abc", "7.5", true},
        ReadCase{"FloatOutOfRange", ReadingAs(7.5f), "1e39", "7.5", true},
        ReadCase{"BoolLowerCase", ReadingAs(false), "true", "true", false},
        ReadCase{"BoolUpperCase", ReadingAs(false), "TRUE", "true", false},
        ReadCase{"BoolAsWritten", ReadingAs(false), "True", "true", false},
        ReadCase{"BoolFalseMixedCase", ReadingAs(true), "fAlSe", "false", false},
        ReadCase{"BoolYes", ReadingAs(false), "yes", "false", true},
        ReadCase{"BoolDigit", ReadingAs(false), "1", "false", true},
        ReadCase{"EnumByName", ReadingAs(Tint::Red), "Green", "Green", false},
        ReadCase{"EnumByNumber", ReadingAs(Tint::Red), "2", "Blue", false},
        ReadCase{"EnumNumberWithoutName", ReadingAs(Tint::Red), "7", "7", false},
        ReadCase{"EnumWrongCase", ReadingAs(Tint::Red), "green", "Red", true},
        ReadCase{"EnumUnknownName", ReadingAs(Tint::Red), "Purple", "Red", true},
        ReadCase{"EnumWithoutNamesByNumber", ReadingAs(Plain::A), "1", "1", false},
        ReadCase{"EnumNumberOutOfRange", ReadingAs(Plain::A), "300", "0", true},
        ReadCase{"Text", ReadingAs(std::string("default")), "anything at all", "anything at all", false},
        ReadCase{"EmptyText", ReadingAs(std::string("default")), "", "", false}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST_F(CrossSessionFixture, ANumberUnderTheKeyIsReportedAndReadsTheDefault) {
    // Stored as a number, where the value expects text. The key still counts as saved, but the 5
    // is not used: the read reports an error and gives the default, 3.
    store.SetInt("CSV_Coins", 5);
    CrossSessionValue<int32_t> coins("Coins", 3);
    EXPECT_TRUE(coins.IsSavedToStore());
    EXPECT_EQ(coins.Value(), 3);
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "CSV_Coins"), 1);
}

TEST_F(CrossSessionFixture, SwitchWritesTheNegationOfWhatItReads) {
    // Lower case, as a person might type it. Switch parses it, and writes back the store's own
    // form, "False".
    store.SetString("CSV_IsSoundEnabled", "true");
    CrossSessionValueExtensions::Switch(CrossSession::IsSoundEnabled());
    EXPECT_EQ(Stored("CSV_IsSoundEnabled"), "False");
    CrossSessionValueExtensions::Switch(CrossSession::IsSoundEnabled());
    EXPECT_EQ(Stored("CSV_IsSoundEnabled"), "True");
}

TEST_F(CrossSessionFixture, IncrementAddsToWhatItReadsAndWraps) {
    store.SetString("CSV_Coins", "5");
    CrossSessionValue<int32_t> coins("Coins", 0);
    CrossSessionValueExtensions::Increment(coins, 3);
    EXPECT_EQ(Stored("CSV_Coins"), "8");
    // Starts from the 8 just written: 8 - 10 = -2.
    CrossSessionValueExtensions::Increment(coins, -10);
    EXPECT_EQ(coins.Value(), -2);

    // Nothing is stored under this key, so the increment starts from the default, the largest
    // int32_t. Adding 1 must wrap to the smallest, which plain signed addition does not promise:
    // overflow there is undefined in C++.
    CrossSessionValue<int32_t> big("Big", std::numeric_limits<int32_t>::max());
    CrossSessionValueExtensions::Increment(big, 1);
    EXPECT_EQ(big.Value(), std::numeric_limits<int32_t>::min());
}

// One row for the level number's range, 0 to MaxLevelNumber. The outer rows use both the first
// value past a bound and the extreme of 32 bits.
struct LevelBoundsCase {
    const char* name;
    std::string stored;
    int32_t expected;
    bool reported;
};

class LevelNumberBoundsTest : public CrossSessionFixture, public ::testing::WithParamInterface<LevelBoundsCase> {};

TEST_P(LevelNumberBoundsTest, StoredLevelsOutsideTheRangeReadAsTheNearerBoundReportedOnce) {
    const LevelBoundsCase& c = GetParam();
    store.SetString("CSV_LevelNumber", c.stored);
    auto& level = CrossSession::LevelNumber();
    EXPECT_EQ(level.Value(), c.expected);
    // The second read is deliberate: it gives the same bound, while the error below must still be
    // counted once and not twice.
    EXPECT_EQ(level.Value(), c.expected);
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "CSV_LevelNumber"), c.reported ? 1 : 0);
    EXPECT_EQ(Stored("CSV_LevelNumber"), c.stored) << "a read never writes";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelNumberBoundsTest,
    ::testing::Values(LevelBoundsCase{"Zero", "0", 0, false},
                      LevelBoundsCase{"Highest", std::to_string(CrossSession::MaxLevelNumber), CrossSession::MaxLevelNumber, false},
                      LevelBoundsCase{"Negative", "-5", 0, true},
                      LevelBoundsCase{"Lowest32Bit", "-2147483648", 0, true},
                      LevelBoundsCase{"AboveTheHighest", std::to_string(CrossSession::MaxLevelNumber + 1), CrossSession::MaxLevelNumber, true},
                      LevelBoundsCase{"Highest32Bit", "2147483647", CrossSession::MaxLevelNumber, true}),
    [](const ::testing::TestParamInfo<LevelBoundsCase>& param) { return std::string(param.param.name); });

TEST_F(CrossSessionFixture, WritesAndIncrementsOfTheLevelStayInTheRange) {
    auto& level = CrossSession::LevelNumber();
    // The bound itself is allowed, so this write gives no warning and is not among the four
    // counted at the end.
    level.SetValue(CrossSession::MaxLevelNumber);
    CrossSessionValueExtensions::Increment(level, 1);
    EXPECT_EQ(level.Value(), CrossSession::MaxLevelNumber);
    // Added in 32 bits this sum would wrap to a negative number and end at 0, the wrong bound.
    // Unlike the plain counter above, the level must stop at the top.
    CrossSessionValueExtensions::Increment(level, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(level.Value(), CrossSession::MaxLevelNumber);
    EXPECT_EQ(Stored("CSV_LevelNumber"), std::to_string(CrossSession::MaxLevelNumber));
    level.SetValue(-5);
    EXPECT_EQ(level.Value(), 0);
    CrossSessionValueExtensions::Increment(level, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(level.Value(), 0);
    // The four are the two increments at the top, the write of -5 and the increment at the bottom.
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning, "CSV_LevelNumber"), 4) << "every write kept at a bound is reported";
}

TEST_F(CrossSessionFixture, UntilTheFirstWriteEveryReadConsultsTheStore) {
    auto& level = CrossSession::LevelNumber();
    store.SetString("CSV_LevelNumber", "3");
    EXPECT_EQ(level.Value(), 3);
    // Changed behind the value's back, with no write through it so far, so the next read must give
    // 4 and not a remembered 3.
    store.SetString("CSV_LevelNumber", "4");
    EXPECT_EQ(static_cast<int32_t>(level), 4) << "conversion reads like Value";
    store.DeleteKey("CSV_LevelNumber");
    EXPECT_EQ(level.Value(), 0) << "a removed key reads the default again";
    EXPECT_FALSE(level.IsSavedToStore());
}

TEST_F(CrossSessionFixture, AfterAWriteChangesByOthersAreSeenOnlyInTheNextRun) {
    CrossSession::LevelNumber().SetValue(2);
    store.SetString("CSV_LevelNumber", "9");
    EXPECT_EQ(CrossSession::LevelNumber().Value(), 2);
    store.DeleteKey("CSV_LevelNumber");
    EXPECT_EQ(CrossSession::LevelNumber().Value(), 2) << "written in this run: removing the key changes nothing";

    // The store now says 9 while the run still holds 2. Restart saves the store as it is, so the
    // held 2 must not be written back over it.
    store.SetString("CSV_LevelNumber", "9");
    Restart();
    EXPECT_EQ(CrossSession::LevelNumber().Value(), 9);
}

TEST_F(CrossSessionFixture, WrittenValuesSurviveARestart) {
    CrossSession::LevelNumber().SetValue(12);
    CrossSession::IsHapticEnabled().SetValue(false);
    CrossSessionValue<float> volume("Volume", 1.0f);
    // A third has no exact decimal form, so the text must carry enough digits to give back the
    // very same float; the check below compares exactly.
    volume.SetValue(1.0f / 3.0f);
    CrossSessionValue<Tint> tint("Tint", Tint::Red);
    tint.SetValue(Tint::Green);

    Restart();
    EXPECT_EQ(CrossSession::LevelNumber().Value(), 12);
    EXPECT_FALSE(CrossSession::IsHapticEnabled().Value());
    EXPECT_TRUE(CrossSession::IsMusicEnabled().Value());
    // New objects with the same keys, as a new run would make them; they find the written values
    // by key alone.
    EXPECT_EQ(CrossSessionValue<float>("Volume", 1.0f).Value(), 1.0f / 3.0f);
    EXPECT_EQ(CrossSessionValue<Tint>("Tint", Tint::Red).Value(), Tint::Green);
    EXPECT_TRUE(log.Sink().Lines().empty());
}

// A type with no text form, so it cannot be stored. The equality operator is there for the checks.
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

TEST_F(CrossSessionFixture, OtherTypesLiveOnlyInMemoryForTheRun) {
    // Text waiting under the key, which Origin must neither read nor overwrite.
    store.SetString("CSV_Origin", "1,2");
    CrossSessionValue<Point> origin("Origin", Point{1, 1});
    // double is not among the stored types either, though float is: its 0.25 lasts for the run and
    // the default 0.5 is back after the restart.
    CrossSessionValue<double> precise("Precise", 0.5);
    EXPECT_FALSE(origin.IsValid());
    EXPECT_FALSE(origin.IsSavedToStore()) << "never consults the store";
    EXPECT_EQ(origin.Value(), (Point{1, 1}));

    origin.SetValue(Point{4, 5});
    precise.SetValue(0.25);
    EXPECT_EQ(origin.Value(), (Point{4, 5}));
    EXPECT_EQ(precise.Value(), 0.25);
    EXPECT_EQ(Stored("CSV_Origin"), "1,2");
    EXPECT_FALSE(store.HasKey("CSV_Precise"));
    EXPECT_TRUE(log.Sink().Lines().empty());

    Restart();
    EXPECT_EQ(CrossSessionValue<double>("Precise", 0.5).Value(), 0.5);
}

TEST_F(CrossSessionFixture, WithoutAStoreValuesLiveInMemory) {
    // The store object still exists but is no longer the current one, so the last check can prove
    // that the 8 did not reach it.
    KeyValueStore::SetCurrent(nullptr);
    CrossSessionValue<int32_t> coins("Coins", 3);
    EXPECT_EQ(coins.Value(), 3);
    EXPECT_FALSE(coins.IsSavedToStore());
    coins.SetValue(8);
    EXPECT_EQ(coins.Value(), 8);
    EXPECT_FALSE(store.HasKey("CSV_Coins"));
}

}  // namespace
}  // namespace CoreTests
