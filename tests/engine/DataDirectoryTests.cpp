/*
 * Checks which folder is chosen for the program's data and that it exists after the call. Each
 * case points HOME and, where given, XDG_DATA_HOME at values for the length of the test. An
 * absolute XDG_DATA_HOME wins, while an unset, empty or relative one falls back to .local/share
 * under HOME.
 */
#include "engine/DataDirectory.h"

#include "engine/ScopedTempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

/// Sets (or unsets, with nullopt) an environment variable for the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name(name) {
        // The old text is copied, since setenv may invalidate what getenv returned. If the
        // variable was unset, previous stays empty and the destructor unsets it again.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (previous) ::setenv(name, previous->c_str(), 1);
        else ::unsetenv(name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the text must outlive the object; string literals do.
    const char* name;
    std::optional<std::string> previous;
};

struct DataHomeCase {
    const char* name;
    std::optional<std::string> xdgRelativeToTemp;  // nullopt: unset; "" and "relative": as given
    bool usesXdg;
};

class DataDirectoryTest : public ::testing::TestWithParam<DataHomeCase> {};

TEST_P(DataDirectoryTest, PicksTheFolderAndCreatesIt) {
    const DataHomeCase& c = GetParam();
    EngineTests::ScopedTempDirectory temp;
    std::optional<std::string> xdg = c.xdgRelativeToTemp;
    // Only here is the path made absolute: "xdg/data" moves under the temporary folder, whereas
    // "relative/data" is passed on unchanged and must be ignored.
    if (c.usesXdg) xdg = (temp / *xdg).string();
    // Declared after temp, so the variables are restored before the folder goes away.
    ScopedEnvironment home("HOME", (temp / "home").string());
    ScopedEnvironment data("XDG_DATA_HOME", xdg);

    std::filesystem::path expected =
        c.usesXdg ? std::filesystem::path(*xdg) / "railshot" : temp / "home" / ".local" / "share" / "railshot";
    EXPECT_EQ(Engine::DefaultDataDirectory(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

INSTANTIATE_TEST_SUITE_P(Table, DataDirectoryTest,
                         ::testing::Values(DataHomeCase{"XdgSet", "xdg/data", true},
                                           DataHomeCase{"XdgUnset", std::nullopt, false},
                                           DataHomeCase{"XdgEmpty", "", false},
                                           DataHomeCase{"XdgRelative", "relative/data", false}),
                         [](const ::testing::TestParamInfo<DataHomeCase>& param) { return std::string(param.param.name); });

}  // namespace
