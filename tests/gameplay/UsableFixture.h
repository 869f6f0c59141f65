#pragma once
// A map template built in code with usables on it, loaded into the world with a player, and a
// watch on the uses of the loaded usables.
#include <string>
#include <vector>

#include "gameplay/PlayerFixture.h"
#include "gameplay/Usable.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

namespace GameplayTests {

namespace Gameplay = Classes::Impl::Gameplay;

class UsableFixture : public PlayerFixture {
protected:
    UsableFixture() {
        world = scene->CreateGameObject("World")->AddComponent<Gameplay::World>();
        templateRoot = scene->CreateGameObject("usables");
        templateRoot->SetActive(false);
        templateRoot->AddComponent<Gameplay::Maps::Map>();
    }
    template <typename T>
    T* Add(const std::string& name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = scene->CreateGameObject(name);
        go->SetParent(parent ? parent : templateRoot, false);
        T* c = go->AddComponent<T>();
        c->SetGuid("guid-" + name);
        templateRoot->GetComponent<Gameplay::Maps::Map>()->mapObjectsWithAssignedIds.emplace_back(c);
        return c;
    }
    void Load() {
        world->LoadMapFromTemplate(templateRoot->GetComponent<Gameplay::Maps::Map>(), Gameplay::Maps::MapSource::MainList,
                                   0);
        MakePlayer(Run({0, 30}));
        Step();
    }
    template <typename T>
    T* Loaded(const std::string& name) const {
        Engine::GameObject* found = nullptr;
        Gameplay::Maps::Map::Loaded()->gameObject().ForEachInHierarchy([&](Engine::GameObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found ? found->GetComponent<T>() : nullptr;
    }
    /// Counts uses of a loaded usable and remembers who used it.
    void Watch(Gameplay::Usable* usable) {
        usable->Used.Add(this, [this](Engine::GameObject* user) { users.push_back(user); });
    }

    Gameplay::World* world = nullptr;
    Engine::GameObject* templateRoot = nullptr;
    std::vector<Engine::GameObject*> users;
};

}  // namespace GameplayTests
