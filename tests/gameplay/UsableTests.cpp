// Usables: the run's use event finds its usable by guid in the loaded map, an enemy uses the
// usable it stands on when its action starts, and the enemy action invoker starts its enemies.
#include "gameplay/Usable.h"

#include "gameplay/Enemy.h"
#include "gameplay/EnemyActionInvoker.h"
#include "gameplay/PlayerFixture.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

using namespace Classes::Impl::Gameplay;

namespace {

class UsableTest : public GameplayTests::PlayerFixture {
protected:
    UsableTest() {
        world = scene->CreateGameObject("World")->AddComponent<World>();
        templateRoot = scene->CreateGameObject("usables");
        templateRoot->SetActive(false);
        templateRoot->AddComponent<Maps::Map>();
    }
    template <typename T>
    T* Add(const std::string& name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = scene->CreateGameObject(name);
        go->SetParent(parent ? parent : templateRoot, false);
        T* c = go->AddComponent<T>();
        c->SetGuid("guid-" + name);
        templateRoot->GetComponent<Maps::Map>()->mapObjectsWithAssignedIds.emplace_back(c);
        return c;
    }
    void Load() {
        world->LoadMapFromTemplate(templateRoot->GetComponent<Maps::Map>(), Maps::MapSource::MainList, 0);
        MakePlayer(Run({0, 30}));
        Step();
    }
    template <typename T>
    T* Loaded(const std::string& name) const {
        Engine::GameObject* found = nullptr;
        Maps::Map::Loaded()->gameObject().ForEachInHierarchy([&](Engine::GameObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found ? found->GetComponent<T>() : nullptr;
    }
    /// Counts uses of a loaded usable and remembers who used it.
    void Watch(Usable* usable) {
        usable->Used.Add(this, [this](Engine::GameObject* user) { users.push_back(user); });
    }

    World* world = nullptr;
    Engine::GameObject* templateRoot = nullptr;
    std::vector<Engine::GameObject*> users;
};

TEST_F(UsableTest, TheRunsUseEventUsesTheActiveUsableWithItsGuidWithThePlayerAsUser) {
    Add<Usable>("Lever");
    Add<Usable>("Other");
    Load();
    Usable* lever = Loaded<Usable>("Lever");
    Usable* other = Loaded<Usable>("Other");
    ASSERT_TRUE(lever && other);
    Watch(lever);
    Watch(other);

    player->ProcessEvents(std::vector{Event(0, RecordEventType::UseObject, {}, "guid-Lever"),
                                      Event(0, RecordEventType::UseObject, {}, "guid-Nothing")});
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], &player->gameObject());

    // An inactive usable is not found.
    lever->gameObject().SetActive(false);
    player->ProcessEvents(std::vector{Event(0, RecordEventType::UseObject, {}, "guid-Lever")});
    EXPECT_EQ(users.size(), 1u);
}

TEST_F(UsableTest, AnEnemyUsesTheUsableItStandsOnWhenItsActionStarts) {
    Usable* platform = Add<Usable>("Platform");
    Add<Enemy>("Rider", &platform->gameObject())->ActionDelay = 0;
    Load();
    Usable* loadedPlatform = Loaded<Usable>("Platform");
    Enemy* rider = Loaded<Enemy>("Rider");
    ASSERT_TRUE(loadedPlatform && rider);
    Watch(loadedPlatform);

    rider->StartAction();
    Step(2);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], &rider->gameObject());
}

TEST_F(UsableTest, TheActionInvokerStartsEachListedEnemy) {
    Enemy* first = Add<Enemy>("First");
    Enemy* second = Add<Enemy>("Second");
    Add<EnemyActionInvoker>("Invoker")->Enemies = {first, second};
    Load();
    Loaded<EnemyActionInvoker>("Invoker")->Use(&player->gameObject());
    EXPECT_TRUE(Loaded<Enemy>("First")->IsActionStarted());
    EXPECT_TRUE(Loaded<Enemy>("Second")->IsActionStarted());
}

}  // namespace
