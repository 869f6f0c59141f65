/*
 * Hides ceiling objects after a map load. OnMapWasLoaded has two independent triggers, the
 * RemoveCeilingOnMapLoad flag and the map's own entry rule, and both schedule RemoveCeiling for
 * later. If both fire for one load it runs twice with the same result. RemoveCeiling looks up the
 * loaded map afresh when it runs and relies on Env to show the sky.
 */
#include "presentation/CeilingRemover.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/MapProvider.h"
#include "gameplay/maps/Map.h"
#include "presentation/Env.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

bool CeilingRemover::IsCeilingMesh(std::string_view meshName) {
    const std::string name = Lower(meshName);
    // Both sides are lowered, so "sm_bld_ceiling_02" matches the first prefix.
    return std::any_of(CeilingMeshPrefixes.begin(), CeilingMeshPrefixes.end(),
                       [&](std::string_view prefix) { return name.starts_with(Lower(prefix)); });
}

bool CeilingRemover::ShouldRemoveOnEntry(const Gameplay::Maps::Map& map, int levelNumber) {
    if (!map.RemoveCeilingEvery2ndEntry) return false;
    // Level 200 loses its ceiling and 201 keeps it, whichever maps came before.
    if (levelNumber >= EntryCountLimit) return levelNumber % 2 == 0;
    const auto& provider = Gameplay::Game::IsExist() ? Gameplay::Game::Instance()->BuiltInMapProvider : nullptr;
    // An entry count of 2 or 4 removes the ceiling, 1 or 3 keeps it. Without a game or a provider
    // the answer is no.
    return provider && provider->GetMapEntriesAmountForLevelNumber(levelNumber, map.MapId()) % 2 == 0;
}

void CeilingRemover::Visit(Engine::FieldVisitor& v) { v("RemoveCeilingOnMapLoad", RemoveCeilingOnMapLoad); }

void CeilingRemover::Awake() { Events::MapWasLoaded.Add(this, &CeilingRemover::OnMapWasLoaded); }

void CeilingRemover::OnDestroy() { Events::MapWasLoaded.Remove(this, &CeilingRemover::OnMapWasLoaded); }

void CeilingRemover::OnMapWasLoaded() {
    // The callback runs later, when this component may be gone, so it holds a Ref and checks it
    // instead of capturing this.
    Engine::Ref<CeilingRemover> self(this);
    auto remove = [self] {
        if (CeilingRemover* remover = self.Get()) remover->RemoveCeiling();
    };
    // Env handles the same event and may hide the sky. Running later lets ForceShowSkybox have the
    // last word.
    if (RemoveCeilingOnMapLoad) Core::GameScheduler::Schedule(RemoveOnLoadDelay, remove, true);
    const Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    if (map && Gameplay::Game::IsExist() && ShouldRemoveOnEntry(*map, Gameplay::Game::Instance()->LevelNumber()))
        Core::GameScheduler::ScheduleInNextFrame(remove, 2);
}

void CeilingRemover::RemoveCeiling() {
    Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    if (!map) return;
    // Without this, a map that starts indoors would show the solid background colour through the
    // opening.
    if (Env::IsExist()) Env::Instance()->ForceShowSkybox();
    std::vector<Engine::MeshRenderer*> holders;
    map->gameObject().GetComponentsInChildren(holders, true);
    for (Engine::MeshRenderer* holder : holders) {
        std::shared_ptr<const Engine::Mesh> mesh = holder->GetMesh();
        // The whole object is switched off, not just its renderer, so its children disappear with
        // it.
        if (mesh && IsCeilingMesh(mesh->name)) holder->gameObject().SetActive(false);
    }
}

}  // namespace Classes::Impl::Presentation
