// The shipped health asset through the shipped enemies: every enemy of every level keeps the
// default health until promotions begin, and from then on some are stronger, each within the
// range of the tier its health data promotes it to; and no level before the hostages' level
// places a hostage.
#include <string>
#include <vector>

#include "core/CrossSession.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/GameFixture.h"
#include "gameplay/MapProvider.h"

using namespace Classes::Impl::Gameplay;

namespace {

class ShippedEnemyHealthTest : public GameplayTests::GameFixture {
protected:
    ShippedEnemyHealthTest() {
        StartRuntime();
        EnemyHealthManager::ResetInstance();
    }
    ~ShippedEnemyHealthTest() override { EnemyHealthManager::ResetInstance(); }

    std::shared_ptr<MapProvider> Catalogue() {
        auto catalogue = runtime->GetResources().LoadAsset<MapProvider>("MapProvider");
        EXPECT_TRUE(catalogue);
        return catalogue;
    }

    /// The enemies and hostages of the shipped map, as its template authors them.
    std::vector<const Enemy*> CharactersOf(const std::string& map) {
        auto prefab = runtime->GetResources().LoadPrefab("BuildMaps/" + map);
        if (!prefab || !prefab->Root()) {
            ADD_FAILURE() << map << " does not load";
            return {};
        }
        prefabs.push_back(prefab);
        std::vector<Enemy*> found;
        prefab->Root()->GetComponentsInChildren(found, true);
        return {found.begin(), found.end()};
    }

    /// The armed enemies of every map of the catalogue.
    std::vector<const Enemy*> ArmedEnemies() {
        std::vector<const Enemy*> armed;
        auto catalogue = Catalogue();
        if (!catalogue) return armed;
        std::vector<std::string> maps = catalogue->mapTemplateNames;
        maps.insert(maps.end(), catalogue->mapRepetableTemplateNames.begin(), catalogue->mapRepetableTemplateNames.end());
        for (const std::string& map : maps)
            for (const Enemy* e : CharactersOf(map))
                if (!e->IsHostage) armed.push_back(e);
        return armed;
    }

    std::vector<std::shared_ptr<Engine::Prefab>> prefabs;
};

TEST_F(ShippedEnemyHealthTest, LaterLevelsPromoteEnemiesWithinTheirTiersRanges) {
    const EnemyHealthManager& health = EnemyHealthManager::Instance();
    ASSERT_EQ(health.DefaultTierHealth, 100);
    const std::vector<const Enemy*> enemies = ArmedEnemies();
    ASSERT_FALSE(enemies.empty());
    // veryHigh: an armoured gunman is promoted to the very high tier at this level.
    struct LevelCase {
        int level;
        bool promotes;
        bool veryHigh;
    } const cases[] = {{0, false, false}, {3, false, false}, {health.MinIncreaseLevel - 1, false, false},
                       {health.MinIncreaseLevel, true, false}, {15, true, false}, {30, true, true}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Classes::Core::CrossSession::LevelNumber().SetValue(c.level);
        int promoted = 0;
        int promotedVeryHigh = 0;
        for (const Enemy* e : enemies) {
            const int amount = health.GenerateHealthAmountForEnemy(*e);
            if (amount == health.DefaultTierHealth) continue;
            ++promoted;
            const bool veryHigh = e->HealthData.IncreaseTo == HealthTier::VeryHigh;
            promotedVeryHigh += veryHigh;
            const HealthRange& range = veryHigh ? health.VeryHighTierHelath : health.HighTierHealth;
            EXPECT_GE(amount, range.Min) << e->gameObject().Name();
            EXPECT_LE(amount, range.Max) << e->gameObject().Name();
            EXPECT_TRUE(e->HealthData.CanIncreaseTier) << e->gameObject().Name() << " is never promoted";
        }
        if (c.promotes) {
            EXPECT_GT(promoted, 0);
        } else {
            EXPECT_EQ(promoted, 0);
        }
        if (c.veryHigh) {
            EXPECT_GT(promotedVeryHigh, 0);
        }
    }
}

TEST_F(ShippedEnemyHealthTest, NoLevelBeforeTheHostagesLevelPlacesAHostage) {
    auto catalogue = Catalogue();
    ASSERT_TRUE(catalogue);
    const int minLevel = EnemyHealthManager::Instance().HostageMinLevel;
    const auto& main = catalogue->mapTemplateNames;
    const auto& repeatable = catalogue->mapRepetableTemplateNames;
    // A map's first level: its place in the main list, or after the main list in the repeatable one.
    std::vector<std::pair<std::string, int>> firstLevels;
    for (size_t i = 0; i < main.size(); ++i) firstLevels.emplace_back(main[i], int(i));
    for (size_t i = 0; i < repeatable.size(); ++i) firstLevels.emplace_back(repeatable[i], int(main.size() + i));
    int mapsWithHostages = 0;
    for (const auto& [map, level] : firstLevels) {
        int hostages = 0;
        for (const Enemy* e : CharactersOf(map)) hostages += e->IsHostage;
        mapsWithHostages += hostages > 0;
        if (level < minLevel) {
            EXPECT_EQ(hostages, 0) << map << " is first played at level " << level;
        }
    }
    EXPECT_GT(mapsWithHostages, 0) << "the campaign has hostages";
}

}  // namespace
