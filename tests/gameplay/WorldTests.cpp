// Replacing maps: the order of the announcements, fresh copies, set-up and identifiers.
#include "gameplay/World.h"

#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "gameplay/DifficultyBalancing.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Player.h"
#include "gameplay/maps/Map.h"
#include "gameplay/maps/MapObject.h"
#include "gameplay/maps/MapSessionObject.h"
#include "engine/physics/Physics.h"

using namespace Classes::Impl::Gameplay;
using Maps::Map;

namespace {

// Probes are created by the engine from map data, so they can't be handed a list and reach the
// running fixture's events through this pointer instead. It is null while no WorldTest exists.
std::vector<std::string>* journal = nullptr;

/// A map object that notes its set-up and its map's end.
class Probe final : public Maps::MapObject {
    RAILSHOT_TYPE(Probe, "Tests.Probe")
public:
    void Setup(Maps::MapLoadMode) override { Note("Setup"); }
    void OnWillDestroyMap() override { Note("OnWillDestroyMap"); }
    // Prefixes the entry with the id of the map above the probe, giving "B.Setup" for instance.
    // The parent lookup is not checked, so a probe must sit below a Map whenever it notes
    // something during a test.
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject().GetComponentInParent<Map>()->MapId() + "." + what);
    }
};

class WorldTest : public GameplayTests::GameFixture {
protected:
    // Probe is registered and the map files are written before any map is loaded, since the files
    // name that type. The event handlers come last and share the events list with the probes,
    // which puts announcements and probe calls in one sequence.
    WorldTest() {
        Engine::TypeRegistry::Register(Engine::TypeInfoOf<Probe>());
        journal = &events;
        WriteMap("A", 0.9f);
        WriteMap("B", 1.0f);
        WriteResource("BuildMaps/MapBounds", R"({"object": {"name": "MapBounds"}})");
        StartRuntime(content.Path());
        auto* difficulty = scene->CreateGameObject("difficulty")->AddComponent<DifficultyBalancing>();
        // The tier's factor of 1.1 is what turns map A's time scale of 0.9 into 0.99 on loading.
        difficulty->Tiers = {{"Dlft", 1.1f, 1}};
        difficulty->UpdateCurrentTiler();
        world = scene->CreateGameObject("world")->AddComponent<World>();
        // The loaded id is read at the moment of the event, so this entry shows which map was
        // still current when the announcement came.
        Events::MapWillLoad.Add(this, [this](Maps::MapLoadMode) { events.push_back("MapWillLoad(" + Map::LoadedId() + ")"); });
        Events::OldMapWillDestroy.Add(this, [this](Map* old) { events.push_back("OldMapWillDestroy(" + old->MapId() + ")"); });
        // The suffix appears only if the event is raised while the world still counts as loading.
        // An entry without it therefore shows that the flag was cleared first.
        Events::MapWasLoaded.Add(this, [this] {
            events.push_back("MapWasLoaded(" + Map::LoadedId() + (world->IsLoadingMap() ? ", loading)" : ")"));
        });
    }
    // Runs before the events list and the base fixture are destroyed, so a probe ended during that
    // teardown doesn't write to a list that is gone.
    ~WorldTest() override { journal = nullptr; }

    // Writes a map with a Player at (1, 0, 2) and a Probe whose guid is "g-" plus the map's name.
    // The map lists the probe by its file id, which lets a test check that the reference is
    // remapped in a copy.
    void WriteMap(const std::string& name, float timeScale) {
        WriteResource("BuildMaps/" + name, R"({"object": {"id": "root", "components": [{"type": "Map", "fields": {"TimeScale": )" +
                                               std::to_string(timeScale) + R"(, "mapObjectsWithAssignedIds": [{"ref": "probe"}]}}],
            "children": [{"name": "Player", "position": [1, 0, 2], "components": [{"type": "Player"}]},
                         {"name": "Probe", "id": "probe", "components": [{"type": "Probe", "fields": {"guid": "g-)" + name + R"("}}]}]}})");
    }
    // Returns a raw pointer into the prefab, so the prefab is kept in held until the fixture ends.
    // A failed load gives null.
    Map* Template(const std::string& name) {
        auto prefab = runtime->GetResources().LoadPrefab("BuildMaps/" + name);
        held.push_back(prefab);
        return prefab ? prefab->GetComponent<Map>() : nullptr;
    }

    World* world = nullptr;
    std::vector<std::string> events;
    std::vector<std::shared_ptr<Engine::Prefab>> held;
};

TEST_F(WorldTest, ReplacingAMapAnnouncesEachStepInOrder) {
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    // Drops the entries of the first load, leaving just those of the replacement.
    events.clear();
    world->LoadMapFromTemplate(Template("B"), Maps::MapSource::MainList, 1);
    // The old map is still the loaded one at the first announcement, and its objects hear of the
    // end only after the world has announced it. The new map's objects are set up before
    // MapWasLoaded.
    EXPECT_EQ(events, (std::vector<std::string>{"MapWillLoad(A)", "OldMapWillDestroy(A)", "A.OnWillDestroyMap",
                                                "B.Setup", "MapWasLoaded(B)"}));
    EXPECT_FALSE(world->IsLoadingMap());
    EXPECT_EQ(world->LoadMapName(), "B");
    EXPECT_EQ(Map::Loaded()->LevelNumber(), 1);
    Step();
    EXPECT_EQ(Engine::FindObjectsOfType<Map>(true).size(), 1u);  // A is gone at the end of the frame
}

TEST_F(WorldTest, TheCopyCarriesTheTemplatesNameAndIdentifiers) {
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    Map* loaded = Map::Loaded();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->MapId(), "A");
    EXPECT_EQ(loaded->Template(), Template("A"));
    EXPECT_NE(loaded, Template("A"));
    auto* probe = loaded->gameObject().GetComponentInChildren<Probe>();
    EXPECT_EQ(probe->Guid(), "g-A");
    EXPECT_EQ(loaded->mapObjectsWithAssignedIds.front().Get(), probe);  // remapped to the copy
}

TEST_F(WorldTest, TheTierScalesTheTemplatesTimeScaleOncePerLoad) {
    for (int load = 0; load < 2; ++load) {
        world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
        // 0.9 × 1.1 = 0.99 on both loads. If the scaled value were written back to the template,
        // the second load would give 1.089.
        EXPECT_NEAR(Map::Loaded()->TimeScale, 0.99f, 1e-5f) << "load " << load;
    }
}

TEST_F(WorldTest, TheBoundsAreAddedAtThePlayerAndDoNotDisturbIdentifiers) {
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    Engine::GameObject* bounds = Map::Loaded()->gameObject().FindChild("MapBounds(Clone)");
    ASSERT_NE(bounds, nullptr);
    // The expected position is that of the Player in WriteMap's data.
    EXPECT_TRUE(Engine::Vec::Equal(bounds->transform().position(), {1, 0, 2}));
    // Handing out a new identifier logs a line beginning with "id ", as the next test shows, so a
    // count of 0 means that the bounds caused none.
    EXPECT_EQ(capture.Sink().Count("id "), 0);
}

TEST_F(WorldTest, AMapObjectAddedAtRunTimeGetsAFreshIdentifier) {
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    Map* map = Map::Loaded();
    Engine::GameObject* extra = runtime->Scenes().CreateGameObject("Extra");
    extra->AddComponent<Probe>();
    // The probe joins the map only here, after its component was added. The identifier is expected
    // at once, with no frame in between.
    extra->SetParent(&map->gameObject());
    auto* probe = extra->GetComponent<Probe>();
    EXPECT_EQ(probe->Guid().size(), 36u);
    // A UUID in text form has 32 hex digits and four hyphens, 36 characters in all. Index 14
    // follows 8 digits, a hyphen, 4 digits and a hyphen, and holds the version, 4 for a random
    // one.
    EXPECT_EQ(probe->Guid()[14], '4');
    EXPECT_EQ(capture.Sink().Count("id Extra -> " + probe->Guid()), 1);
    EXPECT_EQ(map->gameObject().GetComponentInChildren<Probe>()->Guid(), "g-A");  // listed ones keep theirs
}

TEST_F(WorldTest, AMissingTemplateChangesNothing) {
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    events.clear();
    world->LoadMapFromTemplate(nullptr, Maps::MapSource::MainList, 3);
    // No event at all means that the missing template is noticed before the first announcement, so
    // map A is never told that it will end.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Map::LoadedId(), "A");
}

TEST_F(WorldTest, SessionObjectsEndWhenTheNextMapLoadsWhileTemplatesKeepTheirMarkers) {
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    // Hands back a Ref rather than a pointer, because the test asks after the load whether the
    // object still exists, and a Ref turns false once it is destroyed.
    auto marked = [&](const char* name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* object = runtime->Scenes().CreateGameObject(name);
        if (parent) object->SetParent(parent, false);
        object->AddComponent<Maps::MapSessionObject>();
        return Engine::Ref<Engine::GameObject>(object);
    };
    Engine::Ref<Engine::GameObject> effect = marked("Effect");
    Engine::Ref<Engine::GameObject> asleep = marked("Asleep");
    asleep->SetActive(false);
    Engine::Ref<Engine::GameObject> unheard = marked("Unheard");
    unheard->GetComponent<Maps::MapSessionObject>()->SetEnabled(false);
    // The holder has no marker itself. It must outlive the load even though its marked child does
    // not.
    Engine::Ref<Engine::GameObject> holder(runtime->Scenes().CreateGameObject("Holder"));
    Engine::Ref<Engine::GameObject> shell = marked("Shell", holder.Get());
    // Built directly instead of through the scene and then moved into the prefab, so its marker
    // belongs to a template and must survive the loads.
    auto spark = std::make_unique<Engine::GameObject>("Spark");
    spark->AddComponent<Maps::MapSessionObject>();
    Engine::Prefab sparkTemplate(std::move(spark));

    world->LoadMapFromTemplate(Template("B"), Maps::MapSource::MainList, 1);
    Step();
    EXPECT_FALSE(effect);
    EXPECT_FALSE(asleep) << "marked while inactive";
    EXPECT_FALSE(unheard) << "its marker switched off";
    EXPECT_FALSE(shell) << "below an unmarked object";
    EXPECT_TRUE(holder);
    ASSERT_NE(sparkTemplate.Root()->GetComponent<Maps::MapSessionObject>(), nullptr) << "a template is in no scene";

    // Instantiating brings the marker into the scene along with the copy, so the next load ends
    // the copy and leaves the template's own marker in place.
    Engine::Ref<Engine::GameObject> copy(Engine::Instantiate(*sparkTemplate.Root()));
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    Step();
    EXPECT_FALSE(copy);
    EXPECT_NE(sparkTemplate.Root()->GetComponent<Maps::MapSessionObject>(), nullptr);
}

TEST_F(WorldTest, EachMapSetsItsGravityAndBodiesRecordTheirStartPose) {
    // Fixes the default to a known value, so the return from the moon's gravity can be checked
    // exactly.
    Map::CaptureDefaultGravity({0, -9.81f, 0});
    WriteResource("BuildMaps/Moon", R"({"object": {"components": [{"type": "Map", "fields": {
        "HasCustomGravity": true, "CustomGravity": [0, -1.6, 0]}}],
        "children": [{"name": "Crate", "position": [0, 3, 0], "components": [{"type": "Probe"},
                      {"type": "Engine.BoxCollider"}, {"type": "Engine.Rigidbody", "fields": {"isKinematic": true}}]}]}})");
    world->LoadMapFromTemplate(Template("Moon"), Maps::MapSource::MainList, 0);
    EXPECT_TRUE(Engine::Vec::Equal(Engine::Physics::gravity(), {0, -1.6f, 0}));
    auto* crate = Map::Loaded()->gameObject().FindChild("Crate")->GetComponent<Probe>();
    EXPECT_TRUE(crate->StartBodyPose().recorded);
    EXPECT_TRUE(crate->StartBodyPose().isKinematic);
    EXPECT_TRUE(Engine::Vec::Equal(crate->StartBodyPose().position, {0, 3, 0}));
    // Map A names no gravity of its own, so loading it has to bring back the captured default
    // instead of keeping the -1.6 of the map before.
    world->LoadMapFromTemplate(Template("A"), Maps::MapSource::MainList, 0);
    EXPECT_TRUE(Engine::Vec::Equal(Engine::Physics::gravity(), {0, -9.81f, 0}));
    // Unlike the crate, this probe has no rigidbody beside it, so there is no pose to record.
    EXPECT_FALSE(Map::Loaded()->gameObject().GetComponentInChildren<Probe>()->StartBodyPose().recorded);
}

TEST_F(WorldTest, TheNextLevelPreviewFollowsTheRemoteValue) {
    struct Case {
        const char* value;
        bool kept;
    } cases[] = {{"yes", true}, {"no", false}, {nullptr, false}};
    for (auto& c : cases) {
        // Each case starts without the value of the one before. The null case then sets an empty
        // map, which stands for a remote value that was never delivered.
        Classes::Impl::SDK::RemoteConfig::Reset();
        std::map<std::string, std::string, std::less<>> values;
        if (c.value) values["ab_preview"] = c.value;
        Classes::Impl::SDK::RemoteConfig::SetValues(values);
        Map* templateMap = Template("A");
        Engine::GameObject* preview = templateMap->gameObject().FindChild("Player");
        // The maps written here have no preview object, so the template's Player stands in for
        // one. In the copy the reference must survive and the object stay active only for "yes";
        // otherwise the reference is empty and the object inactive.
        templateMap->NextLevelPreview = preview;
        world->LoadMapFromTemplate(templateMap, Maps::MapSource::MainList, 0);
        Map* loaded = Map::Loaded();
        EXPECT_EQ(static_cast<bool>(loaded->NextLevelPreview), c.kept) << (c.value ? c.value : "none");
        EXPECT_EQ(loaded->gameObject().FindChild("Player")->activeSelf(), c.kept);
        // The template outlives the case, so the borrowed reference is taken out again.
        templateMap->NextLevelPreview.Reset();
    }
}

}  // namespace
