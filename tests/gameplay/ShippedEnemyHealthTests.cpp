// The shipped health asset through the shipped enemies: every enemy of every level keeps the
// default health until promotions begin, and from then on some are stronger, each within the
// range of the tier its health data promotes it to.
#include <string>
#include <vector>

#include "core/CrossSession.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/GameFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

class ShippedEnemyHealthTest : public GameplayTests::GameFixture {
protected:
    ShippedEnemyHealthTest() {
        StartRuntime();
        EnemyHealthManager::ResetInstance();
    }
    ~ShippedEnemyHealthTest() override { EnemyHealthManager::ResetInstance(); }

    /// The armed enemies of every shipped map, as their templates author them.
    std::vector<const Enemy*> ArmedEnemies() {
        std::vector<const Enemy*> armed;
        for (const char* map : {"map01", "map02", "map03", "map04", "map05"}) {
            auto prefab = runtime->GetResources().LoadPrefab(std::string("BuildMaps/") + map);
            if (!prefab || !prefab->Root()) {
                ADD_FAILURE() << map << " does not load";
                continue;
            }
            prefabs.push_back(prefab);
            std::vector<Enemy*> enemies;
            prefab->Root()->GetComponentsInChildren(enemies, true);
            for (const Enemy* e : enemies)
                if (!e->IsHostage) armed.push_back(e);
        }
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

}  // namespace
