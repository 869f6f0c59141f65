/*
 * Sets up a freshly loaded level, hands the end of the map on to its objects and keeps their
 * identifiers unique. The world calls Setup on a copy that is already active; it applies time
 * scale and gravity, tells the map objects, adds the bounds and settles the next-level preview.
 * That last step may wait for the remote configuration, so its handler stays subscribed until the
 * first update or OnDestroy. NotifyWillDestroy runs before the world switches the old map off.
 */
#include "gameplay/maps/Map.h"

#include <optional>
#include <random>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/PerRuntime.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "gameplay/DifficultyBalancing.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "gameplay/maps/MapObject.h"
#include "presentation/EnvPreset.h"
#include "presentation/MusicInfo.h"
#include "services/sdk/RemoteConfig.h"
#include "gameplay/EnemyReskins.h"
#include "engine/Prefab.h"

namespace Classes::Impl::Gameplay::Maps {
namespace {

// The gravity the current runtime's session started with, which maps of their own gravity restore.
constinit const Engine::PerRuntime<std::optional<Engine::Vector3>> startGravity{};
Engine::Vector3& DefaultGravitySlot() {
    std::optional<Engine::Vector3>& gravity = startGravity.Get();
    // Used when gravity is read before CaptureDefaultGravity has stored one for this runtime.
    if (!gravity) gravity = Engine::Vector3{0, -9.81f, 0};
    return *gravity;
}

// Authoring identifiers must differ between sessions, so they come from a process-wide generator
// of their own, apart from the seeded game.
std::string NewGuid() {
    static std::mt19937_64 generator{std::random_device{}()};
    uint64_t hi = generator(), lo = generator();
    // Version 4, variant 1 identifiers in the standard 8-4-4-4-12 form.
    hi = (hi & ~0xF000ull) | 0x4000ull;
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", uint32_t(hi >> 32), uint32_t((hi >> 16) & 0xFFFF),
                       uint32_t(hi & 0xFFFF), uint32_t(lo >> 48), lo & 0xFFFFFFFFFFFFull);
}

}  // namespace

// The level number, load mode, source, template and once-only flags are not visited; Setup or
// first use fills them.
void Map::Visit(Engine::FieldVisitor& v) {
    v("Label", Label);
    v("Music", Music);
    v("CustomEnvPreset", CustomEnvPreset);
    v("SyncMusicWithFirstKick", SyncMusicWithFirstKick);
    v("StopMusicOnFinish", StopMusicOnFinish);
    v("CustomFirstKickTime", CustomFirstKickTime);
    v("CustomHands", CustomHands);
    v("Drunkness", Drunkness);
    v("TimeScale", TimeScale);
    v("StartOutside", StartOutside);
    v("StartPissing", StartPissing);
    v("StartWithHidedWeapon", StartWithHidedWeapon);
    v("HasCustomGravity", HasCustomGravity);
    v("CustomGravity", CustomGravity);
    v("GlobalEnemyReskin", GlobalEnemyReskin);
    v("AllowRemoteReskin", AllowRemoteReskin);
    v("CustomWeapon", CustomWeapon);
    v("RemoveCeilingEvery2ndEntry", RemoveCeilingEvery2ndEntry);
    v("MirrorEvery2ndEntry", MirrorEvery2ndEntry);
    v("Fog", Fog);
    v("CustomFogDistance", CustomFogDistance);
    v("NoBounds", NoBounds);
    v("NextLevelPreview", NextLevelPreview);
    v("CustomDefaultBulletImpactFX", CustomDefaultBulletImpactFX);
    v("mapObjectsWithAssignedIds", mapObjectsWithAssignedIds);
}

Map* Map::Loaded() { return World::IsExist() ? World::Instance()->LoadedMap() : nullptr; }

std::string Map::LoadedId() {
    Map* loaded = Loaded();
    return loaded ? loaded->MapId() : "null";
}

// World strips "(Clone)" from the copy's name, which keeps this equal to the template's name;
// renaming the object changes the id.
const std::string& Map::MapId() const { return gameObject().Name(); }

Map* Map::Template() const { return templateMap.Get(); }

void Map::CaptureDefaultGravity(Engine::Vector3 gravity) { DefaultGravitySlot() = gravity; }

Engine::Vector3 Map::DefaultGravity() { return DefaultGravitySlot(); }

void Map::Setup(MapLoadMode m, int mapLevelNumber, Map* templateMap_, MapSource source_) {
    templateMap = templateMap_;
    levelNumber = mapLevelNumber;
    loadMode = m;
    source = source_;

    // Scaled in place, so Setup must run once per copy: 0.5 with a multiplier of 1.2 gives 0.6,
    // and a second run would give 0.72.
    TimeScale *= DifficultyBalancing::Instance()->CurrentTier().TimeScaleMlp;
    // Set even without custom gravity, because the previous map may have left its own in the
    // physics engine.
    Engine::Physics::SetGravity(HasCustomGravity ? CustomGravity : DefaultGravity());

    std::vector<IMapObject*> objects;
    gameObject().GetComponentsInChildren<IMapObject>(objects, false);
    for (IMapObject* o : objects) o->OnMapLoaded(m);

    // The bounds join after the objects were collected, so nothing in their prefab gets
    // OnMapLoaded here.
    if (!NoBounds) AddBounds();
    ApplyNextLevelPreviewRule();
}

void Map::AddBounds() {
    auto bounds = Engine::Runtime::Current().GetResources().LoadPrefab("BuildMaps/MapBounds");
    if (!bounds || !bounds->Root()) return;
    Engine::GameObject* copy = Engine::Instantiate(*bounds->Root());
    copy->SetParent(&gameObject(), true);  // keeps its world placement
    // The search includes an inactive player; with no player the bounds keep the prefab's
    // placement.
    if (Player* player = gameObject().GetComponentInChildren<Player>(true))
        copy->transform().SetPosition(player->transform().position());
}

void Map::ApplyNextLevelPreviewRule() {
    // Only "yes" keeps the preview; any other value, or none, switches it off and drops the
    // reference.
    auto apply = [this] {
        if (previewRuleApplied) return;
        previewRuleApplied = true;
        if (SDK::RemoteConfig::GetString("ab_preview", "no") == "yes") return;
        if (Engine::GameObject* preview = NextLevelPreview.Get()) preview->SetActive(false);
        NextLevelPreview.Reset();
    };
    if (SDK::RemoteConfig::IsReady()) {
        apply();
        return;
    }
    // Once, on the first update of the remote configuration.
    Engine::Ref<Map> self(this);
    SDK::RemoteConfig::Updated.Add(this, [self, apply] {
        if (self) apply();
        if (self) SDK::RemoteConfig::Updated.Remove(self.Get());
    });
}

std::shared_ptr<Engine::Prefab> Map::GetGlobalOrRemoteReskin() {
    if (AllowRemoteReskin && !remoteReskinFetched) {
        // Raised before the lookup, so an empty or unknown look is not asked for again and the
        // authored reskin stays.
        remoteReskinFetched = true;
        const std::string look = SDK::RemoteConfig::GetString(RemoteReskinKey, "");
        const auto value = look.empty() ? std::nullopt : Engine::EnumFromName<EnemyReskins::EnemySkinOverride>(look);
        if (value && EnemyReskins::IsExist())
            if (auto remote = EnemyReskins::Instance()->GetSkinTemplate(*value)) GlobalEnemyReskin = remote;
    }
    return GlobalEnemyReskin;
}

// Covers a map that goes before the configuration's first update, with the preview handler still
// waiting.
void Map::OnDestroy() { SDK::RemoteConfig::Updated.Remove(this); }

void Map::NotifyWillDestroy() {
    std::vector<MapObject*> objects;
    // Collects active objects only, so this has to run while the map itself is still active.
    gameObject().GetComponentsInChildren<MapObject>(objects, false);
    for (MapObject* o : objects) o->OnWillDestroyMap();
}

void Map::AssignId(MapObject& o) {
    o.SetGuid(NewGuid());
    mapObjectsWithAssignedIds.emplace_back(&o);
    Engine::Log::Info("id " + o.gameObject().Name() + " -> " + o.Guid());
}

// Being listed decides, not having a guid: an object that carries a copied guid but is not in the
// list gets a new one.
void Map::CheckMapObjectId(MapObject* o) {
    if (!o) return;
    for (auto& listed : mapObjectsWithAssignedIds)
        if (listed.Get() == o) return;
    AssignId(*o);
}

void Map::RefreshMapObjectIds() {
    std::vector<MapObject*> objects;
    gameObject().GetComponentsInChildren<MapObject>(objects, true);
    for (MapObject* o : objects) CheckMapObjectId(o);
    for (size_t i = 0; i < mapObjectsWithAssignedIds.size();) {
        if (!mapObjectsWithAssignedIds[i]) {
            Engine::Log::Info("id null remove at " + std::to_string(i));
            // The index stays put after an erase, since the next entry moves into it: in [A, null,
            // B], B lands at 1 and is checked next.
            mapObjectsWithAssignedIds.erase(mapObjectsWithAssignedIds.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// With the list empty every object counts as new, so all guids change and whatever refers to an
// object by its old one no longer finds it.
void Map::ResetMapObjectIds() {
    mapObjectsWithAssignedIds.clear();
    RefreshMapObjectIds();
}

void Map::OnTransformChildrenChanged() { RefreshMapObjectIds(); }

}  // namespace Classes::Impl::Gameplay::Maps
