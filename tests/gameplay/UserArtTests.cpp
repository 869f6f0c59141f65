// The player's painted picture: kept in the data folder across runs, never lost to a damaged
// file or a save cut short; posters showing it or a built-in sprite.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/FileReplace.h"
#include "gameplay/GameFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeTextures.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PaintableTexture.h"
#include "presentation/Poster.h"
#include "presentation/UserArt.h"

namespace {

using namespace Classes::Impl::Presentation;
using Engine::Color;

// A file that cannot be opened gives an empty string, so a missing file and an empty one look the
// same here; tests that care check FileExist() first. Binary mode keeps the bytes exact for
// comparison.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening the stream truncates the file, so the old contents are replaced whole. The unnamed
// stream closes at the end of the statement, so the bytes are in the file before the next run
// reads it.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Scales bytes to the 0 to 1 range: 255 becomes exactly 1 and 0 exactly 0, so pure colours such as
// red and white compare without rounding.
Color PixelColor(const Engine::PixelImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

/// A runtime over a data folder that lives across restarts, with the paint scene and the
/// user art service of the game's main scene.
class UserArtTest : public ::testing::Test {
protected:
    UserArtTest() {
        GameplayTests::RegisterGameTypes();
        Start();
    }
    // Ends the runtime while the log capture and the data folder still exist.
    ~UserArtTest() override { runtime.reset(); }

    /// A new run: the game started again on the same data folder.
    void Start() {
        // The old runtime must be gone before the new one is built. Assigning over it would
        // construct the second while the first still lived on the same data folder.
        runtime.reset();
        Engine::RuntimeOptions options;
        options.dataDirectory = data.Path();
        runtime = std::make_unique<Engine::Runtime>(options);
        scene = runtime->Scenes().CreateScene("Main");
        paintScene = scene->CreateGameObject("PaintScene");
        paintScene->SetActive(false);
        Engine::GameObject* surfaceObject = scene->CreateGameObject("Surface");
        // The surface stays inactive while it is put together, so its size and parent are set
        // before it is switched on. The paint scene above it is inactive all the while.
        surfaceObject->SetActive(false);
        surface = surfaceObject->AddComponent<Engine::PaintableTexture>();
        surface->Width = 27;
        surface->Height = 48;
        surfaceObject->transform().SetParent(&paintScene->transform());
        surfaceObject->SetActive(true);
        art = scene->CreateGameObject("UserArt")->AddComponent<UserArt>();
        art->Texture = surface;
        art->PaintScene = paintScene;
    }

    // Looks the texture up by name on each call, so it follows a change of the current texture.
    // The name must be registered, and the reference must not be kept across Start(), which
    // destroys the runtime that owns the image.
    const Engine::PixelImage& Shown() {
        return runtime->Service<Engine::RuntimeTextures>().Find(art->GetCurrentTexture())->image;
    }
    std::filesystem::path File() const { return data / UserArt::FileName; }
    /// Opens the paint scene, paints a red stroke across the middle and closes it.
    void PaintRedStroke() {
        art->ShowScene();
        art->SetPaintColor({1, 0, 0, 1});
        // Row 24 is the middle of the 48 rows, and the stroke runs from column 5 to 20. So pixel
        // (12, 24) turns red, while (12, 40), sixteen rows away, stays white.
        surface->PaintStroke({5, 24}, {20, 24});
        art->HideScene();
    }

    // Members are destroyed in reverse order, so the folder declared first outlives everything
    // that uses it.
    EngineTests::ScopedTempDirectory data;
    Engine::ScopedLogCapture capture;
    std::unique_ptr<Engine::Runtime> runtime;
    // These point into the current runtime. Start() sets all four anew, so a copy taken before a
    // restart dangles after it.
    Engine::Scene* scene = nullptr;
    Engine::GameObject* paintScene = nullptr;
    Engine::PaintableTexture* surface = nullptr;
    UserArt* art = nullptr;
};

TEST_F(UserArtTest, WithNoFileThePictureIsTheBlankSurfaceAndNothingIsRead) {
    EXPECT_FALSE(art->FileExist());
    EXPECT_EQ(art->GetCurrentTexture(), surface->TextureName);
    EXPECT_EQ(PixelColor(Shown(), 13, 24), Color::White());
    // Asked after Shown() on purpose: even a request for the picture does not count as a load when
    // there is no file.
    EXPECT_FALSE(art->IsFileLoaded());
    EXPECT_FLOAT_EQ(art->CurrentAspect(), 27.0f / 48.0f);
}

TEST_F(UserArtTest, APaintedPictureIsSavedOnCloseAndShownAfterARestart) {
    PaintRedStroke();
    EXPECT_FALSE(paintScene->activeSelf());
    ASSERT_TRUE(art->FileExist());

    Start();
    EXPECT_EQ(PixelColor(Shown(), 12, 24), (Color{1, 0, 0, 1}));
    EXPECT_EQ(PixelColor(Shown(), 12, 40), Color::White());
    EXPECT_TRUE(art->IsFileLoaded());

    // Read once a run: a change to the file is not picked up again.
    std::filesystem::remove(File());
    // The file is already gone, so the red pixel can only come from the picture held in memory.
    EXPECT_EQ(PixelColor(Shown(), 12, 24), (Color{1, 0, 0, 1}));
    // Closing the scene writes the picture again, painted or not.
    art->ShowScene();
    art->HideScene();
    EXPECT_TRUE(art->FileExist());
}

// Each damaged file goes through two rounds: closing without a stroke must leave its bytes alone,
// and closing after a stroke must replace them with a picture that the next run can read.
TEST_F(UserArtTest, AnUnreadableFileShowsTheBlankPictureAndIsKeptUntilSomethingIsPainted) {
    PaintRedStroke();
    const std::string png = ReadAll(File());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"not a picture", "hello, this is not a PNG"},
                 {"cut off", png.substr(0, png.size() / 2)},
                 {"empty", ""}};
    for (const auto& c : cases) {
        WriteAll(File(), c.bytes);
        Start();
        // Cleared after the start, so the error counted below must come from the first request for
        // the picture.
        capture.Sink().Clear();
        EXPECT_EQ(PixelColor(Shown(), 12, 24), Color::White()) << c.name;
        EXPECT_GE(capture.Sink().Count(Engine::LogLevel::Error, UserArt::FileName), 1) << c.name;
        art->ShowScene();
        art->HideScene();
        EXPECT_EQ(ReadAll(File()), c.bytes) << c.name << ": closed without painting";
        PaintRedStroke();
        EXPECT_NE(ReadAll(File()), c.bytes) << c.name << ": painted";
        Start();
        EXPECT_EQ(PixelColor(Shown(), 12, 24), (Color{1, 0, 0, 1})) << c.name;
    }
}

TEST_F(UserArtTest, ASaveCutShortLeavesTheLastPictureWhole) {
    PaintRedStroke();
    const std::string saved = ReadAll(File());

    // A crash while writing left half a file beside the picture: the picture is read as before.
    WriteAll(Engine::ReplacementFile(File()), saved.substr(0, 10));
    // The half-written file holds only the first ten bytes; the restart must read the picture
    // itself and ignore its neighbour.
    Start();
    EXPECT_EQ(PixelColor(Shown(), 12, 24), (Color{1, 0, 0, 1}));

    // The temporary file cannot be written: the error is told and the picture stays.
    std::filesystem::remove(Engine::ReplacementFile(File()));
    // A directory under the temporary name makes opening that file for writing fail.
    std::filesystem::create_directory(Engine::ReplacementFile(File()));
    capture.Sink().Clear();
    art->ShowScene();
    surface->BrushColor = {0, 0, 1, 1};
    // A blue diagonal from corner to corner (the last pixel is 26, 47) makes the picture differ
    // from the saved one, so unchanged bytes prove that nothing was written.
    surface->PaintStroke({0, 0}, {26, 47});
    art->HideScene();
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "The painted picture was not saved"), 1);
    EXPECT_EQ(ReadAll(File()), saved);
}

TEST_F(UserArtTest, PostersShowTheUsersPictureOrTheirSpriteCutOutOnceByName) {
    auto makePoster = [&](PosterImageSource source, const char* sprite) {
        Engine::GameObject* root = scene->CreateGameObject("Poster");
        Engine::GameObject* frame = scene->CreateGameObject("Frame");
        frame->transform().SetParent(&root->transform());
        Engine::GameObject* picture = scene->CreateGameObject("Picture");
        picture->transform().SetParent(&frame->transform());
        auto* poster = root->AddComponent<Poster>();
        poster->FrameRenderer = frame->AddComponent<Engine::MeshRenderer>();
        poster->SpriteRenderer = picture->AddComponent<Engine::MeshRenderer>();
        poster->ImageSource = source;
        if (sprite) poster->Sprite = runtime->GetResources().LoadAsset<Engine::Sprite>(sprite);
        poster->FrameColor = {0.2f, 0.1f, 0.05f, 1};
        // The component was added before its fields were filled in, so the poster is told to
        // refresh once they are all set.
        poster->Invalidate();
        return poster;
    };
    Poster* own = makePoster(PosterImageSource::UserArt, nullptr);
    EXPECT_EQ(own->SpriteRenderer->GetMaterial()->Texture, surface->TextureName);
    // The frame's width scale is the picture's width over its height, here 27 / 48 = 0.5625.
    EXPECT_FLOAT_EQ(own->FrameRenderer->transform().localScale().x, 27.0f / 48.0f);
    EXPECT_EQ(own->FrameRenderer->Tint, (Color{0.2f, 0.1f, 0.05f, 1}));

    // The shipped sunset: 96 x 128 pixels at the left of its atlas.
    Poster* first = makePoster(PosterImageSource::BuiltIn, "Posters/Sunset");
    Poster* second = makePoster(PosterImageSource::BuiltIn, "Posters/Sunset");
    const std::string texture = first->SpriteRenderer->GetMaterial()->Texture;
    ASSERT_TRUE(texture.starts_with(Engine::RuntimeTextures::Prefix));
    EXPECT_EQ(second->SpriteRenderer->GetMaterial()->Texture, texture);
    const Engine::RuntimeTextures::Entry* cut = runtime->Service<Engine::RuntimeTextures>().Find(texture);
    ASSERT_TRUE(cut);
    // Still 1 after two posters: the second found the cut-out under its name and did not write it
    // again.
    EXPECT_EQ(cut->revision, 1u) << "cut out once";
    EXPECT_EQ(cut->image.width, 96);
    EXPECT_EQ(cut->image.height, 128);
    // 96 / 128 = 0.75.
    EXPECT_FLOAT_EQ(second->FrameRenderer->transform().localScale().x, 0.75f);
    // The posters share the texture but not the material, so changing one poster's material leaves
    // the other alone.
    EXPECT_NE(first->SpriteRenderer->GetMaterial(), second->SpriteRenderer->GetMaterial()) << "own materials";
}

}  // namespace
