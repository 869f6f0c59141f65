#pragma once
// Screens over a real level: a one-map catalogue whose map holds the player, the final door and
// the given extra objects, with the scheduler, the world, the game and the screens' rules.
#include <string>

#include "core/GameScheduler.h"
#include "gameplay/Game.h"
#include "gameplay/GameFixture.h"
#include "gameplay/MapProvider.h"
#include "gameplay/World.h"
#include "ui/UIGameplay.h"

namespace UiTests {

class LevelScreensFixture : public GameplayTests::GameFixture {
protected:
    /// `extraObjects`: JSON objects (comma-separated) added to the map's children.
    explicit LevelScreensFixture(const std::string& extraObjects = "") {
        using namespace Classes::Impl;
        WriteResource("BuildMaps/map01", R"({"object": {"components": [{"type": "Map"}], "children": [
            {"name": "Player", "components": [{"type": "Player"}]},)" +
                                             (extraObjects.empty() ? "" : extraObjects + ",") + R"(
            {"name": "Exit", "components": [{"type": "Door", "fields": {"IsFinalDoor": true}}]}]}})");
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        WriteResource("Catalogue", R"({"asset": "MapProvider", "fields": {"mapTemplateNames": ["map01"],
                                       "mapRepetableTemplateNames": ["map01"]}})");
        StartRuntime(content.Path());
        scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
        scene->CreateGameObject("world")->AddComponent<Gameplay::World>();
        game = scene->CreateGameObject("game")->AddComponent<Gameplay::Game>();
        game->BuiltInMapProvider = runtime->GetResources().LoadAsset<Gameplay::MapProvider>("Catalogue");
        gameplay = scene->CreateGameObject("gameplay")->AddComponent<UI::UIGameplay>();
    }

    Classes::Impl::Gameplay::Game* game = nullptr;
    Classes::Impl::UI::UIGameplay* gameplay = nullptr;
};

}  // namespace UiTests
