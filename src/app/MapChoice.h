#pragma once
// The map template the command line names (--record MAP, --map NAME), loaded and checked: a
// name of letters, digits, '-' and '_' (it becomes a resource path), a template with a map and
// a player with both controllers. Games load it in place of the catalogue's maps.
#include <memory>
#include <ostream>
#include <string>

namespace Engine {
class Prefab;
class Resources;
}  // namespace Engine
namespace Classes::Impl::Gameplay {
class Player;
namespace Maps {
class Map;
}
}  // namespace Classes::Impl::Gameplay

namespace Classes::App {

class MapChoice {
public:
    /// Exit code of a map that cannot be used.
    static constexpr int UnknownMapExitCode = 2;

    /// Loads BuildMaps/`name`; false after one error line on `err`.
    bool Load(Engine::Resources& resources, const std::string& name, std::ostream& err);
    /// Every following map load (level resets included) uses this template.
    void PlayInsteadOfCatalogue() const;
    /// Back to the catalogue's maps.
    static void Release();
    /// Lets go of the template (before its runtime goes), back to the catalogue's maps.
    void Clear();

    Impl::Gameplay::Maps::Map* Map() const { return map; }
    Impl::Gameplay::Player* Player() const { return player; }
    const std::string& Name() const { return name; }

private:
    static bool IsPlainName(const std::string& name);

    std::string name;
    std::shared_ptr<Engine::Prefab> prefab;  // keeps the template alive
    Impl::Gameplay::Maps::Map* map = nullptr;
    Impl::Gameplay::Player* player = nullptr;
};

}  // namespace Classes::App
