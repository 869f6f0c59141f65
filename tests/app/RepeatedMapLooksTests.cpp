// Repeated maps look different on their second entry: mirrored left to right and open to the sky.
// The level numbers walk the catalogue: map01..map12 once, then map13 to map16 in turn.
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"
#include "presentation/CeilingRemover.h"
#include "presentation/Mirrorable.h"

using namespace Classes::Impl;
using Presentation::CeilingRemover;
using Presentation::Mirrorable;

namespace {

// Only the start of the name counts, in any letter case: "Big_SM_Bld_Ceiling" holds the ceiling
// name but does not begin with it, so it stays. Ceiling fans and the two kinds of lamp mesh count
// as ceiling too, as they would otherwise hang in the open sky.
TEST(CeilingRemoverRules, CeilingMeshesAreKnownByTheStartOfTheirNameInAnyCase) {
    struct Case {
        const char* mesh;
        bool ceiling;
    } cases[] = {{"SM_Bld_Ceiling_01", true}, {"sm_bld_ceiling7", true}, {"SM_PROP_CEILINGFAN_big", true},
                 {"SM_Prop_Warehouse_Light_02", true}, {"SM_Prop_Light_Generic_01", true},
                 {"SM_Bld_Wall_01", false}, {"Big_SM_Bld_Ceiling", false}, {"Cube", false}};
    for (const Case& c : cases) EXPECT_EQ(CeilingRemover::IsCeilingMesh(c.mesh), c.ceiling) << c.mesh;
}

class RepeatedMapLooksTest : public AppTests::SessionFixture {
protected:
    // Returns with the level's map loaded and the frames after the load already run, so the tests
    // can look at its final state at once.
    void StartAt(int level) {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        commandLine.level = level;
        Start(commandLine);
        WaitForMap();
    }
    // Runs up to 900 frames. With no id, whichever map is loaded first ends the wait; a test that
    // changes maps within a session has to pass the id, or the old map would end it at once. When
    // the frames run out with a different map loaded, nothing fails here, so the caller compares
    // the id itself.
    void WaitForMap(const std::string& id = "") {
        for (int i = 0; i < 900; ++i) {
            const bool loaded = id.empty() ? Gameplay::Maps::Map::Loaded() != nullptr : Gameplay::Maps::Map::LoadedId() == id;
            if (loaded) break;
            session->Frame();
        }
        ASSERT_NE(Gameplay::Maps::Map::Loaded(), nullptr);
        session->Runtime().RunFrames(3);  // the ceiling goes two frames after the load
    }
    // Needs a loaded map. Hidden renderers are left out, so a ceiling that was switched off counts
    // as gone, and a renderer without a mesh is skipped.
    static int ActiveCeilingParts() {
        std::vector<Engine::MeshRenderer*> renderers;
        Gameplay::Maps::Map::Loaded()->gameObject().GetComponentsInChildren(renderers, false);
        int count = 0;
        for (Engine::MeshRenderer* r : renderers)
            if (auto mesh = r->GetMesh(); mesh && CeilingRemover::IsCeilingMesh(mesh->name)) ++count;
        return count;
    }
};

// From level 12 on, (level - 12) % 4 picks the map and an odd (level - 12) / 4 gives the second
// look. Level 16 gives 0 and 1, so map13 mirrored; level 17 gives 1 and 1, so map14 mirrored;
// level 20 gives 0 and 2, so map13 plain again. Levels 1 and 3 belong to the maps played once.
TEST_F(RepeatedMapLooksTest, EverySecondEntryOfARepeatedMapIsMirroredAndOpenToTheSky) {
    struct Case {
        int level;
        const char* map;
        bool secondLook;
    } cases[] = {{12, "map13", false}, {16, "map13", true}, {20, "map13", false},
                 {17, "map14", true}, {3, "map04", false}, {1, "map02", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        StartAt(c.level);
        EXPECT_EQ(Gameplay::Maps::Map::LoadedId(), c.map);
        EXPECT_EQ(Mirrorable::ShouldMirror(), c.secondLook);
        EXPECT_EQ(Engine::Camera::main()->Mirrored, c.secondLook);
        // The comparison works both ways: a plain entry must still have at least one ceiling part,
        // so a map without a ceiling would fail here.
        EXPECT_EQ(ActiveCeilingParts() == 0, c.secondLook);
        if (c.secondLook) {
            EXPECT_EQ(Engine::Camera::main()->ClearFlags, Engine::CameraClearFlags::Skybox);
        }
        // The next case starts a session of its own.
        Restart();
    }
}

// Both maps load in one session, so a mirror setting left over from level 16 would show on map02.
TEST_F(RepeatedMapLooksTest, AMapWithoutTheFlagIsNotMirroredRightAfterAMirroredOne) {
    StartAt(16);
    ASSERT_TRUE(Mirrorable::ShouldMirror());
    Gameplay::Game::Instance()->SetLevelNumber(1);
    Gameplay::Game::Instance()->PlayMap();
    WaitForMap("map02");
    EXPECT_EQ(Gameplay::Maps::Map::LoadedId(), "map02");
    EXPECT_FALSE(Mirrorable::ShouldMirror());
    EXPECT_FALSE(Engine::Camera::main()->Mirrored);
}

TEST_F(RepeatedMapLooksTest, WorldCanvasesAreTurnedOverInAMirroredLevel) {
    StartAt(16);
    std::vector<Engine::Canvas*> canvases;
    Gameplay::Maps::Map::Loaded()->gameObject().GetComponentsInChildren(canvases, true);
    // Canvases outside the world are dropped, and the check that some remain keeps the loops below
    // from passing over an empty list.
    std::erase_if(canvases, [](Engine::Canvas* c) { return c->RenderMode != Engine::CanvasRenderMode::WorldSpace; });
    ASSERT_FALSE(canvases.empty()) << "the enemies' health bars and danger indicators";
    // Hidden ones (health bars of unhurt enemies) turn over as soon as they show.
    for (Engine::Canvas* canvas : canvases) canvas->gameObject().SetActive(true);
    session->Runtime().RunFrames(2);
    // A negative x scale is what turns a canvas over.
    for (Engine::Canvas* canvas : canvases)
        EXPECT_LT(canvas->transform().localScale().x, 0) << canvas->gameObject().Name();
}

// Works on a bare map without a session. Even numbers such as 200 and 1000 open the ceiling and
// odd ones such as 201 keep it.
TEST(CeilingRemoverRules, FromLevel200TheLevelNumbersParityDecides) {
    Gameplay::Maps::Map map;
    map.RemoveCeilingEvery2ndEntry = true;
    EXPECT_TRUE(CeilingRemover::ShouldRemoveOnEntry(map, 200));
    EXPECT_FALSE(CeilingRemover::ShouldRemoveOnEntry(map, 201));
    EXPECT_TRUE(CeilingRemover::ShouldRemoveOnEntry(map, 1000));
    // The map's flag comes before parity: without it, even level 200 keeps its ceiling.
    map.RemoveCeilingEvery2ndEntry = false;
    EXPECT_FALSE(CeilingRemover::ShouldRemoveOnEntry(map, 200));
}

}  // namespace
