// The look each shipped level starts with (its sky preset, sky or solid background, exposure and
// fog), and the change at the final door to the outside: the sky shows, brightens with the tween,
// a grass field lies before the door at its anchor's height, and an indoor level takes the
// outdoor preset.
#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"
#include "presentation/Env.h"
#include "presentation/EnvPreset.h"

using namespace Classes::Impl;
using Gameplay::Events;
using Gameplay::GameState;
using Presentation::Env;

namespace {

// Sessions are started at a chosen level with the test loop on, and the live render settings and
// main camera are compared with the preset and Env values they should come from, so retuning a
// colour or an exposure needs no change here. One test walks through four levels, each in a
// session of its own. The other lets the level play until its final door is kicked, checks that
// very moment, then runs the exposure tween to its end.
class EnvironmentTest : public AppTests::SessionFixture {
protected:
    // Runs even when an ASSERT ends a test early. The door handler refers to a local variable of
    // its test, so it must not stay subscribed for later sessions.
    ~EnvironmentTest() override { Events::DoorKicked.Remove(this); }
    void StartAt(int level) {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        commandLine.level = level;
        Start(commandLine);
        // Loading takes a number of frames; the limit of 600 turns a load that never ends into a
        // failure instead of a hang.
        for (int i = 0; i < 600 && !Gameplay::Maps::Map::Loaded(); ++i) session->Frame();
        ASSERT_NE(Gameplay::Maps::Map::Loaded(), nullptr);
        // Gives the level one more frame with its map in place before anything is compared.
        session->Frame();
    }
    // Looked up through Env on each call, so it follows the current session after a Restart().
    static Engine::RenderSettings& Settings() { return *Env::Instance()->Settings(); }
    static const Presentation::EnvPreset& ExpectedPreset() {
        const Gameplay::Maps::Map& map = *Gameplay::Maps::Map::Loaded();
        // The map's own preset wins over the default. Level 1 takes the second branch, which is
        // why its case still names "Environment/Outdoor".
        return map.CustomEnvPreset ? *map.CustomEnvPreset : *Env::Instance()->DefaultPreset;
    }
};

TEST_F(EnvironmentTest, EachLevelStartsWithItsPresetBackgroundExposureAndFog) {
    struct Case {
        int level;
        const char* preset;
        bool outside, fog;
    } cases[] = {
        {0, "Environment/Indoor", false, false},
        {1, "Environment/Outdoor", false, false},  // no preset of its own: the default
        {2, "Environment/Night", false, true},
        {3, "Environment/Outdoor", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        StartAt(c.level);
        const Presentation::EnvPreset& preset = ExpectedPreset();
        // The path pins the preset to the one in the table; the colour checks alone would compare
        // the settings with whatever preset the map happened to name.
        EXPECT_EQ(preset.Path(), c.preset);
        EXPECT_EQ(Settings().SkyTopColor, preset.SkyTop);
        EXPECT_EQ(Settings().SkyHorizonColor, preset.SkyMid);
        EXPECT_EQ(Settings().FogColor, preset.FogColor);
        const Env& env = *Env::Instance();
        EXPECT_EQ(Engine::Camera::main()->ClearFlags,
                  c.outside ? Engine::CameraClearFlags::Skybox : Engine::CameraClearFlags::SolidColor);
        // Outside levels start at full exposure. Levels behind a solid background start at the
        // lower value, from which the final door's tween climbs.
        EXPECT_FLOAT_EQ(Settings().SkyExposure, c.outside ? env.SkyboxDefaultExposition() : env.SkyboxStartExposition);
        EXPECT_EQ(Settings().Fog, c.fog);
        // No map sets its own fog distance: the scene's own density, never 0.
        if (c.fog) {
            EXPECT_FLOAT_EQ(Settings().FogDensity, env.DefaultFogDistance());
        }
        EXPECT_FALSE(env.GrassObject.Get()->activeSelf());
        // Ends this level's session, so nothing it set can carry over into the next case; env and
        // preset must not be used after it.
        Restart();
    }
}

TEST_F(EnvironmentTest, TheFinalOutsideDoorShowsTheOutdoorSkyBrightensAndLaysTheGrassAtItsAnchor) {
    StartAt(0);
    Gameplay::Door* finalDoor = nullptr;
    Events::DoorKicked.Add(this, [&](Gameplay::Door* door) {
        // Ordinary doors are kicked on the way and are ignored here.
        if (door->IsFinalDoor) finalDoor = door;
    });
    // 60 * 120 is 7200 frames, two minutes at 60 a second. The loop stops after the frame of the
    // kick, so the checks below see the tween barely begun.
    for (int i = 0; i < 60 * 120 && !finalDoor; ++i) session->Frame();
    ASSERT_NE(finalDoor, nullptr);
    ASSERT_FALSE(Gameplay::Maps::Map::Loaded()->NextLevelPreview);
    const Env& env = *Env::Instance();
    const Engine::GameObject& grass = *env.GrassObject.Get();
    EXPECT_TRUE(grass.activeSelf());
    ASSERT_NE(finalDoor->CustomAnchor.Get(), nullptr);
    // Position and height have different sources: x and z from the door, y from its anchor.
    Engine::Vector3 expected = finalDoor->transform().position();
    expected.y = finalDoor->CustomAnchor->position().y;
    EXPECT_LT(expected.y, finalDoor->transform().position().y) << "the grass lies just below the threshold";
    EXPECT_LT(Engine::Vec::Distance(grass.transform().position(), expected), 1e-4f);
    // The grass is turned a quarter against the door: its right axis runs along the door's
    // forward. Between unit vectors a distance near 0 means the same direction.
    EXPECT_LT(Engine::Vec::Distance(grass.transform().right(), finalDoor->transform().forward()), 1e-4f);
    EXPECT_EQ(Engine::Camera::main()->ClearFlags, Engine::CameraClearFlags::Skybox);
    ASSERT_TRUE(finalDoor->ChangeEnvPresetOnKick && finalDoor->KickNewPreset);
    EXPECT_EQ(finalDoor->KickNewPreset->Path(), "Environment/Outdoor");
    EXPECT_EQ(Settings().SkyTopColor, finalDoor->KickNewPreset->SkyTop) << "the indoor level opens onto the day";
    EXPECT_EQ(Settings().AmbientColor, finalDoor->KickNewPreset->AmbientColor);
    EXPECT_LT(Settings().SkyExposure, env.SkyboxDefaultExposition()) << "the brightening takes its tween";
    // Seconds become frames at 60 a second, and the 2 extra cover the fraction that int() cuts
    // off: 0.99 s is 59.4, cut to 59, and 61 frames are run.
    session->Runtime().RunFrames(int(env.ExpositionTween.Time * 60) + 2);
    EXPECT_FLOAT_EQ(Settings().SkyExposure, env.SkyboxDefaultExposition());
    EXPECT_EQ(env.GrassSharedMaterial()->BaseColor, env.GrassDefaultColor());
}

}  // namespace
