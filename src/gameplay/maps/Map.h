#pragma once
// The root of a level: the map's settings, its identity (the template's name) and the set-up
// that runs each time a fresh copy is loaded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "gameplay/maps/MapLoadMode.h"
#include "gameplay/maps/MapSource.h"

namespace Engine {
class Material;
class Prefab;
}

namespace Classes::Impl::Gameplay {
class Weapon;
}

namespace Classes::Impl::Presentation {
class MusicInfo;
class EnvPreset;
}  // namespace Classes::Impl::Presentation

namespace Classes::Impl::Gameplay::Maps {

class MapObject;

class Map final : public Engine::Component {
    RAILSHOT_TYPE(Map, "Classes.Impl.Gameplay.Maps.Map")

public:
    // Authored settings.
    std::string Label;
    /// The level track; none plays silence.
    std::shared_ptr<Presentation::MusicInfo> Music;
    /// The sky of this map instead of the environment's default.
    std::shared_ptr<Presentation::EnvPreset> CustomEnvPreset;
    bool SyncMusicWithFirstKick = true;
    bool StopMusicOnFinish = true;
    float CustomFirstKickTime = -1;
    float Drunkness = 0;
    /// Overrides the material of the held weapon's hands.
    std::shared_ptr<Engine::Material> CustomHands;
    float TimeScale = 1;
    bool StartOutside = false;
    bool StartPissing = false;
    bool StartWithHidedWeapon = false;
    bool HasCustomGravity = false;
    Engine::Vector3 CustomGravity{0, -9.81f, 0};
    /// One skin template for every enemy of the map, or none.
    std::shared_ptr<Engine::Prefab> GlobalEnemyReskin;
    /// Ask the remote configuration for a skin override (the look named by "enemy_reskin").
    bool AllowRemoteReskin = true;
    static constexpr const char* RemoteReskinKey = "enemy_reskin";
    Engine::Ref<Weapon> CustomWeapon;
    bool RemoveCeilingEvery2ndEntry = false;
    bool MirrorEvery2ndEntry = false;
    bool Fog = false;
    float CustomFogDistance = -1;
    bool NoBounds = false;
    Engine::Ref<Engine::GameObject> NextLevelPreview;
    /// The impact effect of shots in this map where no filter decides (else the game's default).
    Engine::Ref<Engine::GameObject> CustomDefaultBulletImpactFX;
    std::vector<Engine::Ref<MapObject>> mapObjectsWithAssignedIds;

    void Visit(Engine::FieldVisitor& v) override;

    /// The map in play, or null.
    static Map* Loaded();
    /// The loaded map's id, or "null".
    static std::string LoadedId();
    /// The map's id: its object's name, which is its template's name.
    const std::string& MapId() const;

    /// GlobalEnemyReskin; the first call asks the remote configuration first (when allowed),
    /// and a look it names replaces it.
    std::shared_ptr<Engine::Prefab> GetGlobalOrRemoteReskin();

    /// Set-up of a fresh copy (called by the world).
    void Setup(MapLoadMode m, int mapLevelNumber, Map* templateMap, MapSource source);
    /// Every active map object under the map gets OnWillDestroyMap.
    void NotifyWillDestroy();
    void RefreshMapObjectIds();
    void ResetMapObjectIds();
    void CheckMapObjectId(MapObject* o);

    int LevelNumber() const { return levelNumber; }
    MapLoadMode LoadMode() const { return loadMode; }
    Map* Template() const;
    MapSource Source() const { return source; }

    /// The gravity the engine had at start-up, captured once before the first scene loads.
    static void CaptureDefaultGravity(Engine::Vector3 gravity);
    static Engine::Vector3 DefaultGravity();

    void OnTransformChildrenChanged() override;
    void OnDestroy() override;

private:
    void AssignId(MapObject& o);
    void AddBounds();
    void ApplyNextLevelPreviewRule();

    int levelNumber = 0;
    MapLoadMode loadMode = MapLoadMode::Instantiated;
    Engine::Ref<Map> templateMap;
    MapSource source = MapSource::SceneObject;
    bool previewRuleApplied = false;
    bool remoteReskinFetched = false;
};

}  // namespace Classes::Impl::Gameplay::Maps
