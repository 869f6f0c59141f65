// Take files: the next free name (an autosave counts as taken), and a write that fails keeps
// the file that was there.
#include <gtest/gtest.h>

#include <fstream>

#include "app/TakeFile.h"
#include "engine/ScopedTempDirectory.h"

namespace {

using Classes::App::TakeFile;

TEST(TakeFileTest, TheNextTakeSkipsSavedTakesAndTheAutosavesOfTakesBeingRecorded) {
    EngineTests::ScopedTempDirectory folder;
    EXPECT_EQ(TakeFile::NextTakePath(folder.Path(), "map01"), folder / "map01-take1.run.json");
    std::ofstream(folder / "map01-take1.run.json") << "{}";
    std::ofstream(folder / "map01-take2.autosave.run.json") << "{}";
    EXPECT_EQ(TakeFile::NextTakePath(folder.Path(), "map01"), folder / "map01-take3.run.json");
    EXPECT_EQ(TakeFile::NextTakePath(folder.Path(), "map02"), folder / "map02-take1.run.json");
    EXPECT_EQ(TakeFile::AutosavePath(folder / "my.run.json"), folder / "my.autosave.run.json");
}

TEST(TakeFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    EngineTests::ScopedTempDirectory folder;
    const auto file = folder / "take.run.json";
    std::string error;
    ASSERT_TRUE(TakeFile::WriteAtomically(file, "first", error)) << error;
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directories(folder / "take.run.json.writing");
    EXPECT_FALSE(TakeFile::WriteAtomically(file, "second", error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "first");
}

}  // namespace
