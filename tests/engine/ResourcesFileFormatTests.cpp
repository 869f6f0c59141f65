// Assets in a file format of their own, loaded by resource path next to template files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Asset.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScopedTempDirectory.h"

namespace EngineTests {

// The smallest asset that shows what was loaded: the loader fills text, and the tests read it
// back.
class NoteAsset final : public Engine::Asset {
    RAILSHOT_TYPE(NoteAsset, "EngineTests.NoteAsset")

public:
    std::string text;
};

namespace {

namespace fs = std::filesystem;

/// Notes are Resources/<path>.note files; a note that says "bad" does not load.
void RegisterNotes(std::string prefix = {}) {
    // A format is a name, a function that finds the file for a resource path, and one that loads
    // it. An empty path from the finder means the format has no such file, and the template file
    // is tried instead. The loader holds its own copy of prefix because it runs after this
    // function has returned.
    Engine::Resources::RegisterFileFormat(
        {"note",
         [](const fs::path& folder, std::string_view path) {
             fs::path file = folder / (std::string(path) + ".note");
             return fs::is_regular_file(file) ? file : fs::path{};
         },
         [prefix](Engine::Resources&, const fs::path& file) -> std::shared_ptr<Engine::Asset> {
             std::ifstream in(file);
             std::stringstream text;
             text << in.rdbuf();
             // The whole content has to match: "bad" followed by a newline would load as a normal
             // note.
             if (text.str() == "bad") {
                 Engine::Log::Error("{}: a bad note; not loaded", file.string());
                 return nullptr;
             }
             auto note = std::make_shared<NoteAsset>();
             note->text = prefix + text.str();
             return note;
         }});
}

class ResourcesFileFormatTest : public ::testing::Test {
protected:
    // RegisterFileFormat is called on the class, not on a Resources object, so the registration
    // outlasts a test. Registering again here gives each test the format without a prefix.
    ResourcesFileFormatTest() { RegisterNotes(); }
    void Write(const std::string& name, const std::string& text) {
        fs::path file = content / "Resources" / name;
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a test loads it.
        std::ofstream(file) << text;
    }

    Engine::ScopedLogCapture capture;
    ScopedTempDirectory content;
};

TEST_F(ResourcesFileFormatTest, AFormatsFileIsLoadedAndCachedByPath) {
    Write("Notes/a.note", "hello");
    Write("Notes/a.json", R"({"object": {}})");  // the format is looked for first
    Engine::Resources resources(content.Path());
    EXPECT_TRUE(resources.Exists("Notes/a"));
    auto note = resources.LoadAsset<NoteAsset>("Notes/a");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "hello");
    EXPECT_EQ(note->Path(), "Notes/a");
    EXPECT_TRUE(resources.IsCached("Notes/a"));
    // The same pointer comes back, not an equal copy.
    EXPECT_EQ(resources.LoadAsset<NoteAsset>("Notes/a"), note);
}

TEST_F(ResourcesFileFormatTest, WithoutTheFormatsFileTheTemplateFileIsRead) {
    // The note format is registered here too, but there is no Plain.note, so the search goes on to
    // the JSON file.
    Write("Plain.json", R"({"object": {}})");
    Engine::Resources resources(content.Path());
    EXPECT_TRUE(resources.LoadPrefab("Plain"));
    EXPECT_FALSE(resources.Exists("Nothing"));
    EXPECT_FALSE(resources.Load("Nothing"));
    // Exists and Load both missed the file, yet the count is 1: asking whether a resource exists
    // logs no error.
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "Nothing.json: resource 'Nothing' not found"), 1);
}

TEST_F(ResourcesFileFormatTest, AFailedLoadIsNotCached) {
    Write("Bad.note", "bad");
    Engine::Resources resources(content.Path());
    EXPECT_FALSE(resources.Load("Bad"));
    EXPECT_FALSE(resources.IsCached("Bad"));
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "a bad note; not loaded"), 1);
}

TEST_F(ResourcesFileFormatTest, RegisteringTheSameNameReplacesTheFormat) {
    Write("N.note", "x");
    // This takes the place of the fixture's registration. Had the old one stayed in use, the text
    // would be "x" without the prefix.
    RegisterNotes("again: ");
    Engine::Resources resources(content.Path());
    auto note = resources.LoadAsset<NoteAsset>("N");
    // Restored before the assertions, because a failing ASSERT_TRUE leaves the test at once and
    // would keep the prefix registered.
    RegisterNotes();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "again: x");
}

}  // namespace
}  // namespace EngineTests
