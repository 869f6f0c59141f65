// The shipped levels' posters and impacts: a picture painted in the game's paint scene is on the
// first level's poster after a restart, and a level with its own default impact uses it.
#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "gameplay/Events.h"
#include "gameplay/Slowmotion.h"
#include "presentation/Performance.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeTextures.h"
#include "engine/ui/PaintableTexture.h"
#include "gameplay/Player.h"
#include "gameplay/maps/Map.h"
#include "presentation/BulletImpacts.h"
#include "presentation/Poster.h"
#include "presentation/UserArt.h"
#include "ui/UIUserArt.h"

using namespace Classes::Impl;

namespace {

// The tests reach shipped objects by their path in the loaded map, so renaming an object such as
// Room1/PosterUserArt in the map breaks them.
class ShippedPresentationTest : public AppTests::SessionFixture {
protected:
    // Starts a session on the level and steps frames until its map is there. The 600-frame limit
    // makes a level that never loads fail the assertion below instead of hanging the test.
    void StartAt(int level) {
        Classes::App::CommandLine commandLine;
        commandLine.level = level;
        Start(commandLine);
        for (int i = 0; i < 600 && !Gameplay::Maps::Map::Loaded(); ++i) session->Frame();
        ASSERT_NE(Gameplay::Maps::Map::Loaded(), nullptr);
        // One more frame after the map appears, so the callers look at a level that has already
        // been stepped once.
        session->Frame();
    }
    // Needs a loaded map, so it is called after StartAt. The callers use the result straight away,
    // without a null check.
    static Engine::GameObject* InMap(std::string_view path) {
        return Gameplay::Maps::Map::Loaded()->gameObject().FindChild(path);
    }
    /// The colour at the middle of what the poster shows.
    static Engine::Color PosterMiddle(Presentation::Poster& poster) {
        // The material names its texture, and the pixels come from the runtime's own texture
        // registry. A name not registered there gives Clear, so a check against White also proves
        // that the texture exists.
        const std::string& texture = poster.SpriteRenderer->GetMaterial()->Texture;
        const auto* shown = Engine::Runtime::Current().Service<Engine::RuntimeTextures>().Find(texture);
        if (!shown) return Engine::Color::Clear();
        const uint8_t* p = shown->image.At(shown->image.width / 2, shown->image.height / 2);
        // Bytes become fractions of one, for instance 51 / 255 = 0.2.
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

TEST_F(ShippedPresentationTest, APictureFromThePaintSceneIsOnTheFirstLevelsPosterAfterARestart) {
    StartAt(0);
    auto* poster = InMap("Room1/PosterUserArt")->GetComponent<Presentation::Poster>();
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(PosterMiddle(*poster), Engine::Color::White()) << "nothing painted yet";
    ASSERT_NE(InMap("Room1/PosterSunset")->GetComponent<Presentation::Poster>(), nullptr);

    UI::UIUserArt::Instance()->OnShowClick();
    session->Frame();
    Presentation::UserArt* art = Presentation::UserArt::Instance();
    ASSERT_TRUE(Presentation::UserArt::IsPainting());
    UI::UIUserArt::Instance()->OnColorClick({0.2f, 0.4f, 1, 1});
    const Engine::PixelImage& picture = art->Texture->CurrentImage();
    // The stroke runs 20 pixels across the centre, so it covers the very pixel PosterMiddle
    // samples at width / 2, height / 2.
    const Engine::Vector2 middle{picture.width / 2.0f, picture.height / 2.0f};
    art->Texture->PaintStroke(middle - Engine::Vector2{10, 0}, middle + Engine::Vector2{10, 0});
    UI::UIUserArt::Instance()->OnHideClick();
    session->Frame();
    EXPECT_FALSE(Presentation::UserArt::IsPainting());
    EXPECT_TRUE(art->FileExist());

    // The data folder belongs to the fixture and outlives the session, so the saved picture is
    // still there for the next one. Pointers into the old session, poster and art among them, end
    // here, which is why the poster is looked up again.
    Restart();
    StartAt(0);
    poster = InMap("Room1/PosterUserArt")->GetComponent<Presentation::Poster>();
    const Engine::Color shown = PosterMiddle(*poster);
    // The brush was (0.2, 0.4, 1). Blue is also 1 on an unpainted white poster, so it is the red
    // channel that tells the stroke from a blank one. The tolerance is wider than one 8-bit step,
    // about 0.004.
    EXPECT_NEAR(shown.b, 1, 0.01f);
    EXPECT_NEAR(shown.r, 0.2f, 0.01f);
}

TEST_F(ShippedPresentationTest, ALevelWithItsOwnDefaultImpactUsesItWhereNoFilterDecides) {
    const struct {
        int level;
        const char* impact;
    } cases[] = {{0, "ImpactDefault"}, {1, "ImpactConcrete"}};
    // Each level gets its own session, ended at the bottom of the loop, so nothing chosen for one
    // level carries over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.impact);
        StartAt(c.level);
        const Engine::Collider* wall = InMap("Room1/WallLeft")->GetComponent<Engine::Collider>();
        ASSERT_NE(wall, nullptr);
        Engine::GameObject* chosen =
            Presentation::BulletImpacts::Instance()->ChooseFX(*wall, *Gameplay::Player::Instance()->GetWeapon());
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->Name(), c.impact);
        Restart();
    }
}

TEST_F(ShippedPresentationTest, WithoutAlwaysTheMaskIsOnBeforeARunAndInSlowMotionOnly) {
    StartAt(0);
    Presentation::Performance* performance = Presentation::Performance::Instance();
    Engine::PostProcess* pass = Engine::Camera::main()->gameObject().GetComponent<Engine::PostProcess>();
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(performance->PostFXMaskAlways);
    // While this flag is set the mask stays on whatever the game is doing, so it has to be off for
    // the next three checks to mean anything. Each change below is followed by a frame before the
    // pass is read.
    performance->PostFXMaskAlways = false;
    session->Frame();
    EXPECT_TRUE(pass->MaskEnabled) << "before the run";
    Gameplay::Events::OnPlaybackStarted();
    session->Frame();
    EXPECT_FALSE(pass->MaskEnabled) << "playing";
    Gameplay::Slowmotion::Instance()->In(1, "", false);
    session->Frame();
    EXPECT_TRUE(pass->MaskEnabled) << "slow motion";
    // Slow motion is told to end before the flag is set again, so the last check is about the flag
    // and not about the phase started above.
    Gameplay::Slowmotion::Instance()->Out(true);
    performance->PostFXMaskAlways = true;
    session->Frame();
    EXPECT_TRUE(pass->MaskEnabled) << "always";
}

}  // namespace
