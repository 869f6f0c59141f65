// The map catalogue: level numbers to map names, the A/B order, templates by name and the cache.
#include "gameplay/MapProvider.h"

#include "gameplay/ABTestLevelOrder.h"
#include "gameplay/GameFixture.h"
#include "gameplay/maps/Map.h"

using namespace Classes::Impl::Gameplay;
using Maps::MapSource;

namespace {

// Each test works on its own provider with a main list of A, B, C and a repeatable list of X, Y.
// Only names are set up here; tests that load templates first write the map files into the content
// folder the runtime was started on, and some replace the lists.
class MapProviderTest : public GameplayTests::GameFixture {
protected:
    MapProviderTest() {
        StartRuntime(content.Path());
        provider.mapTemplateNames = {"A", "B", "C"};
        provider.mapRepetableTemplateNames = {"X", "Y"};
    }
    // Drops the reported source, for tests that care only about the name.
    std::string NameOf(int level) {
        MapSource source;
        return provider.GetMapNameByLevelNumber(level, source);
    }
    // The file holds nothing but a Map component and no id, so a MapId equal to the name has to
    // come from the load itself.
    void WriteMap(const std::string& name) {
        WriteResource("BuildMaps/" + name, R"({"object": {"components": [{"type": "Map"}]}})");
    }
    MapProvider provider;
};

TEST_F(MapProviderTest, LevelsPastTheMainListCycleThroughTheRepeatableList) {
    // Past the three main names the index into the repeatable list is (level - 3) % 2: level 3
    // gives X, 4 gives Y and 7 gives X again.
    const char* expected[] = {"A", "B", "C", "X", "Y", "X", "Y", "X"};
    for (int level = 0; level < 8; ++level) {
        MapSource source;
        EXPECT_EQ(provider.GetMapNameByLevelNumber(level, source), expected[level]) << "level " << level;
        EXPECT_EQ(source, level < 3 ? MapSource::MainList : MapSource::RepeatableList) << "level " << level;
    }
    EXPECT_EQ(NameOf(-1), "C");  // negative numbers wrap from the end of the main list
    // 1003 - 3 = 1000 is even, so this lands on the first repeatable name.
    EXPECT_EQ(NameOf(1003), "X");
}

TEST_F(MapProviderTest, EntriesOfAMapCountEveryLevelThatPlaysIt) {
    // The count includes the asked level itself. Up to level 7, X plays at 3, 5 and 7 (three
    // entries) and Y at 4 and 6 (two); a negative level has no entries at all.
    struct Case {
        int level;
        const char* map;
        int entries;
    } cases[] = {{4, "X", 1}, {7, "X", 3}, {7, "Y", 2}, {2, "A", 1}, {-1, "A", 0}, {2, "X", 0}};
    for (auto& c : cases)
        EXPECT_EQ(provider.GetMapEntriesAmountForLevelNumber(c.level, c.map), c.entries) << c.map << "@" << c.level;
}

TEST_F(MapProviderTest, TheABOrderAppliesOnlyWhenSwitchedOnAndOnlyToMainListNames) {
    auto* order = scene->CreateGameObject("ab")->AddComponent<ABTestLevelOrder>();
    // The provider is never handed this component. The list has an unknown name at index 2 and A
    // twice, so it shows both the fallback for a single level and that repeats are allowed.
    order->reorderedLevels = {"C", "A", "nope", "B", "A"};
    EXPECT_EQ(NameOf(0), "A");  // "dflt": never used
    Classes::Impl::SDK::RemoteConfig::SetValue("ab_lvl_order", "env");
    // Level 4 plays A where the normal rule gives Y. Level 5 lies past the five reordered names,
    // so the normal rule returns: (5 - 3) % 2 = 0, which is X.
    const char* expected[] = {"C", "A", "C" /* not in the main list: normal rule */, "B", "A", "X"};
    for (int level = 0; level < 6; ++level) EXPECT_EQ(NameOf(level), expected[level]) << "level " << level;
    Classes::Impl::SDK::RemoteConfig::SetValue("ab_lvl_order", "dflt");
    // With the remote value back at "dflt", this flag alone is enough to switch the order on.
    order->TestInEditor = true;
    EXPECT_EQ(NameOf(0), "C");
}

TEST_F(MapProviderTest, ATemplateAskedForTwiceIsLoadedOnce) {
    WriteMap("A");
    Maps::Map* first = provider.GetMapTemplateByName("A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MapId(), "A");
    // Pointer equality shows that the cached template itself comes back, not a second load of the
    // same file.
    EXPECT_EQ(provider.GetMapTemplateByName("A"), first);
    // The counts match the log text letter by letter, so rewording the provider's messages breaks
    // them.
    EXPECT_EQ(capture.Sink().Count("map A alrady loaded"), 1);
    EXPECT_EQ(capture.Sink().Count("map A loaded in "), 1);
}

TEST_F(MapProviderTest, AThirdTemplateDropsTheCacheAndUnloadsWhatIsUnused) {
    for (auto name : {"A", "B", "C"}) WriteMap(name);
    provider.GetMapTemplateByName("A");
    provider.GetMapTemplateByName("B");
    auto& resources = runtime->GetResources();
    EXPECT_TRUE(resources.IsCached("BuildMaps/A"));
    // Two templates fit; the third request empties the cache before C is kept, so A and B both go
    // and the count ends at 1, not 3.
    provider.GetMapTemplateByName("C");
    EXPECT_FALSE(resources.IsCached("BuildMaps/A"));
    EXPECT_FALSE(resources.IsCached("BuildMaps/B"));
    EXPECT_TRUE(resources.IsCached("BuildMaps/C"));
    EXPECT_EQ(provider.LoadedFromResourcesCount(), 1u);
}

TEST_F(MapProviderTest, ALongCampaignKeepsTheContentOfAtMostTwoMapsLoaded) {
    // Each map holds content of its own (a nested prefab), released with its template.
    std::vector<std::string> names;
    for (int i = 1; i <= 18; ++i) names.push_back("m" + std::to_string(i));
    for (const auto& name : names) {
        WriteResource("Props/" + name, R"({"object": {"name": "prop"}})");
        WriteResource("BuildMaps/" + name,
                      R"({"object": {"components": [{"type": "Map"}], "children": [{"prefab": "Props/)" + name + R"("}]}})");
    }
    // m1 to m16 form the main list and m17 and m18 the repeatable one, so levels 16 to 23
    // alternate between the last two names.
    provider.mapTemplateNames.assign(names.begin(), names.end() - 2);
    provider.mapRepetableTemplateNames = {names[16], names[17]};
    auto& resources = runtime->GetResources();
    // The runtime may already hold other resources, so the limit below is measured from this
    // baseline.
    const size_t cachedBefore = resources.CachedCount();
    for (int level = 0; level < 24; ++level) {
        MapSource source;
        Maps::Map* map = provider.GetMapTemplateByLevelNumber(level, source);
        ASSERT_NE(map, nullptr) << "level " << level;
        EXPECT_EQ(map->MapId(), NameOf(level));
        int maps = 0, props = 0;
        for (const auto& name : names) {
            maps += resources.IsCached("BuildMaps/" + name);
            props += resources.IsCached("Props/" + name);
        }
        EXPECT_LE(maps, 2) << "level " << level;
        // Equal counts mean that a prop is released together with the map that nests it.
        EXPECT_EQ(props, maps) << "level " << level;
        // Two maps with one prop each make the four extra entries allowed.
        EXPECT_LE(resources.CachedCount(), cachedBefore + 4) << "level " << level;
    }
}

TEST_F(MapProviderTest, AMissingMapFallsBackToMap01WithAnError) {
    WriteMap("map01");
    // No file is written for "ghost", so the caller gets the fallback template and only the log
    // tells that the name was wrong.
    Maps::Map* map = provider.GetMapTemplateByName("ghost");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->MapId(), "map01");
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "FAILED TO LOAD MAP ghost"), 1);
}

TEST_F(MapProviderTest, ABrokenMapFileIsReportedAndReplacedByMap01) {
    WriteMap("map01");
    // The JSON itself is well formed; the load fails on a string where TimeScale needs a number,
    // and the error gives the path of that field.
    WriteResource("BuildMaps/bad", R"({"object": {"components": [{"type": "Map", "fields": {"TimeScale": "fast"}}]}})");
    Maps::Map* map = provider.GetMapTemplateByName("bad");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->MapId(), "map01");
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "/object/components/0/fields/TimeScale: expected a number"), 1);
}

TEST_F(MapProviderTest, WithoutMap01EitherThereIsNoTemplate) {
    // The fallback can fail as well, and then the result is null.
    EXPECT_EQ(provider.GetMapTemplateByName("ghost"), nullptr);
    EXPECT_EQ(provider.LoadedFromResourcesCount(), 1u);  // the failed load is remembered too
}

}  // namespace
