#pragma once
// Replaces the loaded map by a fresh copy of a template, sets it up and announces it, all
// within one call.
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "gameplay/WeaponType.h"
#include "gameplay/maps/MapSource.h"

namespace Engine {
class Light;
}

namespace Classes::Impl::Gameplay {

namespace Maps {
class Map;
}
class Weapon;
class WeaponSkinData;

class World final : public Core::SingletonBehaviour<World> {
    RAILSHOT_TYPE(World, "Classes.Impl.Gameplay.World")

public:
    std::vector<Engine::Ref<Weapon>> WeaponTemplates;
    /// The light settings for weapon skins without a light of their own.
    Engine::Ref<Engine::Light> DefaultWeaponLightTemplate;
    /// The scene light that lights the held weapon.
    Engine::Ref<Engine::Light> WeaponLight;

    void LoadMapFromTemplate(Maps::Map* templateMap, Maps::MapSource source, int mapLevelNumber);
    Weapon* GetWeaponTemplate(WeaponType type) const;
    /// Gives WeaponLight the colour, rotation and intensity of the skin's own light, or of the
    /// default weapon light when the skin (or none) has none.
    void SetupLightForWeaponSkin(const WeaponSkinData* skin);

    Maps::Map* LoadedMap() const;
    Maps::Map* LoadedMapTemplate() const;
    bool IsLoadingMap() const { return isLoadingMap; }
    const std::string& LoadMapName() const { return loadMapName; }

    void Awake() override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void PrepareWeaponAnimations(WeaponType type) const;

    Engine::Ref<Maps::Map> loadedMap;
    Engine::Ref<Maps::Map> loadedMapTemplate;
    bool isLoadingMap = false;
    std::string loadMapName;
};

}  // namespace Classes::Impl::Gameplay
