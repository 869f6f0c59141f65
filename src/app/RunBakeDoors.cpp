#include "app/RunBakeDoors.h"

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/TemporaryFolder.h"
#include "engine/Clock.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/RecordAssetJson.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "ui/QTE.h"
#include "ui/UILoading.h"

namespace Classes::App {
namespace {

using namespace Classes::Impl::Gameplay;

/// Frames the game gets to start and hide its loading screen.
constexpr int StartupFrames = 3000;
/// The slowest time scale the run is expected to play at, for the frame budget.
constexpr float SlowestTimeScale = 0.1f;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::shared_ptr<RecordAsset> ReadRun(Engine::Resources& resources, const std::string& file, std::ostream& out) {
    std::vector<RecordLoadProblem> problems;
    auto asset = RecordAssetFiles::ReadFile(file, RecordAssetFiles::ResolverFor(resources), problems);
    for (const auto& p : problems) out << file << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
    if (asset && asset->Timeline.Frames.empty()) {
        out << file << ": /Timeline/Frames: no frames\n";
        return nullptr;
    }
    return problems.empty() ? asset : nullptr;
}

/// The doors kicked during the bake, in kick order.
class KickedDoors {
public:
    KickedDoors() {
        Events::DoorKicked.Add(this, [this](Door* door) {
            if (!door) return;
            for (const auto& d : doors)
                if (d.Get() == door) return;
            doors.emplace_back(door);
        });
    }
    ~KickedDoors() { Events::DoorKicked.Remove(this); }
    KickedDoors(const KickedDoors&) = delete;
    KickedDoors& operator=(const KickedDoors&) = delete;

    /// Every kicked door has recorded all it will.
    bool Recorded() const {
        for (const auto& ref : doors)
            if (const Door* door = ref.Get(); door && door->Write() &&
                                              Engine::Time::time() - door->HitTime() < Door::RecordTime)
                return false;
        return true;
    }
    std::vector<DoorBakedMotion> Motions() const {
        std::vector<DoorBakedMotion> motions;
        for (const auto& ref : doors)
            if (const Door* door = ref.Get(); door && door->Write()) motions.push_back(*door->Write());
        return motions;
    }

private:
    std::vector<Engine::Ref<Door>> doors;
};

bool StartGame(GameSession& session) {
    if (!session.Start()) return false;
    for (int i = 0; i < StartupFrames && !Impl::UI::UILoading::IsHided(); ++i) session.Frame();
    return Impl::UI::UILoading::IsHided() && World::IsExist();
}

/// The map template with its player set to play `run` without dying (its enemies never start
/// the death, and bombers do not blow up); null when not found.
Maps::Map* PrepareMap(Engine::Resources& resources, const std::string& mapName, std::shared_ptr<RecordAsset> run,
                      std::shared_ptr<Engine::Prefab>& prefab) {
    prefab = resources.LoadPrefab("BuildMaps/" + mapName, false);
    Maps::Map* map = prefab && prefab->Root() ? prefab->Root()->GetComponent<Maps::Map>() : nullptr;
    Player* player = map ? map->gameObject().GetComponentInChildren<Player>(true) : nullptr;
    PlayerPlaybackController* playback = player ? player->gameObject().GetComponent<PlayerPlaybackController>() : nullptr;
    if (!playback) return nullptr;
    player->CanDeath = false;
    std::vector<Enemy*> enemies;
    map->gameObject().GetComponentsInChildren(enemies, true);
    for (Enemy* enemy : enemies) enemy->IsExplosiveAction = false;
    playback->RecordAsset = std::move(run);
    return map;
}

/// Plays the loaded map's run to its end and until the kicked doors have recorded; false when
/// the map goes away or it does not get there within the frame budget.
bool Play(GameSession& session, const RecordAsset& run, const KickedDoors& kicked, std::ostream& out) {
    // The new map's own character: the old map's lingers until the end of the frame.
    Player* player = Maps::Map::Loaded()->gameObject().GetComponentInChildren<Player>();
    Engine::Ref<PlayerPlaybackController> playback(player->PlaybackController());
    playback->StartPlaying();
    const float gameSeconds = run.Duration() + Door::RecordTime;
    const int budget = static_cast<int>(gameSeconds / SlowestTimeScale * 60) + StartupFrames;
    for (int i = 0; i < budget; ++i) {
        if (!playback) {
            out << "run-bake-doors: the map was replaced after " << i << " frames\n";
            return false;
        }
        if (playback->Time() >= run.Duration() && kicked.Recorded()) return true;
        // A cutscene's quick-time event holds the game until a tap: the bake taps it at once.
        if (Impl::UI::QTE::IsExist() && Impl::UI::QTE::Instance()->AcceptsTaps()) Impl::UI::QTE::Instance()->OnClick();
        session.Frame();
    }
    out << "run-bake-doors: the run was held at " << playback->Time() << " of " << run.Duration() << " s"
        << (playback->IsPaused() ? " (paused)" : "") << "\n";
    return false;
}

void ReportUnkickedDoors(const std::string& file, const RecordAsset& run, std::ostream& out) {
    for (size_t i = 0; i < run.Timeline.Events.size(); ++i) {
        const RecordEvent& e = run.Timeline.Events[i];
        if (e.Type == RecordEventType::Kick && !e.Payload().empty() && !run.Timeline.FindDoorMotion(e.Payload()))
            out << file << ": /Timeline/Events/" << i << ": door " << e.Payload() << " was not kicked\n";
    }
}

bool WriteRun(const std::string& file, const RecordAsset& run, std::ostream& out) {
    const std::string text = RecordAssetJson::Write(run);
    const std::string temporary = file + ".baking";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        if (!stream.flush()) {
            out << file << ": /: cannot be written\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) out << file << ": /: cannot be replaced (" << ec.message() << ")\n";
    return !ec;
}

}  // namespace

int RunBakeDoors(const std::vector<std::string>& files, const std::string& mapName, std::ostream& out) {
    if (files.size() != 1 || !EndsWith(files.front(), RecordAssetFiles::JsonExtension) || mapName.empty()) {
        out << "run-bake-doors: expected one FILE" << RecordAssetFiles::JsonExtension << " and --map NAME\n";
        return 2;
    }
    const std::string& file = files.front();
    TemporaryFolder data("railshot-bake-");
    CommandLine commandLine;
    commandLine.headless = true;
    commandLine.dataDir = data.Path().string();
    GameSession session(commandLine);
    if (!StartGame(session)) {
        out << "run-bake-doors: the game did not start\n";
        return 1;
    }
    Engine::Resources& resources = session.Runtime().GetResources();
    // One copy is played (playing may touch its frames); the other is written.
    auto played = ReadRun(resources, file, out);
    auto baked = played ? ReadRun(resources, file, out) : nullptr;
    if (!baked) return 1;
    played->Timeline.DoorsMotions.clear();  // every kicked door is pushed by physics
    std::shared_ptr<Engine::Prefab> prefab;
    Maps::Map* map = PrepareMap(resources, mapName, played, prefab);
    if (!map) {
        out << "map '" << mapName << "': cannot be loaded from BuildMaps/" << mapName << " with a playing character\n";
        return 2;
    }
    KickedDoors kicked;
    World::Instance()->LoadMapFromTemplate(map, Maps::MapSource::SceneObject, 0);
    if (!Play(session, *played, kicked, out)) {
        out << file << ": /: the run did not play to its end\n";
        return 1;
    }
    baked->Timeline.DoorsMotions = kicked.Motions();
    ReportUnkickedDoors(file, *baked, out);
    if (!WriteRun(file, *baked, out)) return 1;
    out << file << ": " << baked->Timeline.DoorsMotions.size() << " door motions baked\n";
    return 0;
}

}  // namespace Classes::App
