/*
 * Subscribes to the game's events and writes each as a line of JSON. The constructor opens the
 * file, writes the start line and registers handlers under its own address; the destructor removes
 * them by that address. A handler calls Write, which takes the frame and clock fields from Header,
 * adds a field set per argument through the AddArgument overloads, lets AddContext add game state,
 * and hands the text to WriteLine. A new argument type needs an overload here, or its events do
 * not compile or lose their details.
 */
#include "app/TraceWriter.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Usable.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerKick.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Weapon.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {
namespace {

using Json = nlohmann::ordered_json;
using namespace Classes::Impl::Gameplay;

template <typename E>
std::string NameOf(E value) {
    return std::string(Engine::EnumName(value));
}

// One overload per argument type of the hub's events.
void AddArgument(Json& line, Maps::MapLoadMode mode) { line["mode"] = NameOf(mode); }
void AddArgument(Json& line, Maps::Map* map) { line["map"] = map ? map->MapId() : "null"; }
void AddArgument(Json& line, Weapon* weapon) {
    // A destroyed weapon adds no field, so its type is not read.
    if (Engine::IsAlive(weapon)) line["weapon"] = NameOf(weapon->Type);
}
void AddArgument(Json& line, WeaponTriggers trigger) { line["trigger"] = NameOf(trigger); }
// Two weapon types in one event are told apart by order: the first finds no "previous" and takes
// that key, the second becomes "next".
void AddArgument(Json& line, WeaponType type) { line[line.contains("previous") ? "next" : "previous"] = NameOf(type); }
void AddArgument(Json& line, const Engine::Finger& finger) {
    line["finger"] = finger.Index;
    line["x"] = finger.ScreenPosition.x;
    line["y"] = finger.ScreenPosition.y;
}
// Only the number of receivers is written, not who they are.
void AddArgument(Json& line, const std::vector<IWeaponHitReceiver*>& hits) { line["hits"] = hits.size(); }
// These empty overloads let events with such arguments compile and add nothing to the line. The
// const void* one also accepts object pointers that have no closer overload.
void AddArgument(Json&, const Engine::RaycastHit&) {}
void AddArgument(Json&, IWeaponHitReceiver*) {}
void AddArgument(Json&, const void*) {}
void AddArgument(Json&, Collectable*) {}
/// The kind of any other killer, by its type's name: "Explosion", "InteractiveObject"...
std::string HitSourceName(const Engine::Object& source) {
    const auto* component = dynamic_cast<const Engine::Component*>(&source);
    if (!component) return "Object";
    const std::string_view full = component->GetTypeInfo().name;
    // Keeps the part after the last dot, so "A.B.Explosion" gives "Explosion"; a name without a
    // dot is used whole.
    const size_t dot = full.rfind('.');
    return std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
}
/// What killed the enemy: "Weapon" (with the weapon type), "Door" (with the door's guid), "Kick"
/// (the player's), "Player" (an execution, a cancelled kill), "Self" (its own explosion), the kind
/// of any other killer, or "None".
void AddHitSource(Json& line, const Enemy& enemy) {
    // The source may be null: the casts then give null, the comparison with the enemy fails, and
    // the last branch writes "None".
    Engine::Object* source = enemy.HitSource();
    if (auto* weapon = dynamic_cast<Weapon*>(source)) {
        line["source"] = "Weapon";
        line["sourceId"] = NameOf(weapon->Type);
    } else if (auto* door = dynamic_cast<Door*>(source)) {
        line["source"] = "Door";
        line["sourceId"] = door->Guid();
    } else if (dynamic_cast<PlayerKick*>(source)) {
        line["source"] = "Kick";
    } else if (dynamic_cast<Player*>(source)) {
        line["source"] = "Player";
    } else if (source == &enemy) {
        line["source"] = "Self";
    } else {
        line["source"] = source ? HitSourceName(*source) : "None";
    }
}
void AddArgument(Json& line, Enemy* enemy) {
    if (!Engine::IsAlive(enemy)) return;
    line["enemy"] = enemy->Guid();
    line["hostage"] = enemy->IsHostage;
    line["headshot"] = enemy->IsHeadshotKill();
    // Source and body part describe a kill, so a living enemy's line ends here.
    if (!enemy->IsDead()) return;
    AddHitSource(line, *enemy);
    line["part"] = enemy->KilledBodyPart();
}
void AddArgument(Json& line, Usable* usable) {
    if (!Engine::IsAlive(usable)) return;
    line["usable"] = usable->Guid();
    // Used here for the class name of the usable, not for a killer.
    line["kind"] = HitSourceName(*usable);
}
void AddArgument(Json& line, Engine::GameObject* user) {
    if (user) line["user"] = user->Name();
}
void AddArgument(Json& line, const RecordAsset* run) {
    if (run) line["run"] = run->Path();
}
void AddArgument(Json& line, Door* door) {
    if (!Engine::IsAlive(door)) return;
    line["door"] = door->Guid();
    line["final"] = door->IsFinalDoor;
}

/// Centimetres: the physics outcome without the last bits that a different but equally good
/// floating-point order would change.
double Rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

/// The root body of every dead enemy of the loaded map, where it lies now, in the map's order.
Json RagdollRoots() {
    Json roots = Json::array();
    Maps::Map* map = Maps::Map::Loaded();
    // Without a map the result is an empty array, not a missing field.
    if (!map) return roots;
    std::vector<Enemy*> enemies;
    map->gameObject().GetComponentsInChildren(enemies, true);
    for (const Enemy* enemy : enemies) {
        if (!enemy->IsDead()) continue;
        // Prefers the body the enemy names for explosions and otherwise takes the first found
        // among its children; an enemy with neither is left out.
        const Engine::Rigidbody* root = enemy->ExplosionHitRigidbody ? enemy->ExplosionHitRigidbody.Get()
                                                                     : enemy->gameObject().GetComponentInChildren<Engine::Rigidbody>(true);
        if (!root) continue;
        const Engine::Vector3 p = root->transform().position();
        // Rounded to two decimals: 1.23456 becomes 123.456, then 123, and is written as 1.23.
        roots.push_back({{"enemy", enemy->Guid()}, {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}}});
    }
    return roots;
}

/// Values that events without arguments stand for.
void AddContext(Json& line, std::string_view event) {
    if (event == "StateChanged" && Game::IsExist()) {
        Game* game = Game::Instance();
        line["state"] = NameOf(game->State());
        if (game->State() == GameState::Failed) line["failReason"] = NameOf(game->LatestFailRason());
        // Body positions are added only when the run has ended, failed or finished, not at other
        // state changes.
        if (game->State() == GameState::Failed || game->State() == GameState::Finished) line["ragdolls"] = RagdollRoots();
    } else if (event == "MapWasLoaded") {
        Maps::Map* map = Maps::Map::Loaded();
        line["map"] = map ? map->MapId() : "null";
        line["level"] = map ? map->LevelNumber() : 0;
    } else if (event == "SlowMotionIn" && Slowmotion::IsExist()) {
        // A blow of an execution, not a phase of the run.
        if (Slowmotion::Instance()->IsExecution()) line["execution"] = true;
    } else if (event == "LevelNumberChanged" && Game::IsExist()) {
        line["level"] = Game::Instance()->LevelNumber();
    }
}

// Fields keep their insertion order, so the clock values come before the event name. Without a
// current runtime the clock values are left out.
Json Header(std::string_view event) {
    Json line;
    if (Engine::Runtime::HasCurrent()) {
        const auto& clock = Engine::Runtime::Current().GetClock();
        line["frame"] = clock.frameCount();
        line["time"] = clock.time();
        line["unscaledTime"] = clock.unscaledTime();
    }
    line["event"] = event;
    return line;
}

}  // namespace

TraceWriter::TraceWriter(const std::string& path_, uint32_t seed) : path(path_), file(std::fopen(path_.c_str(), "w")) {
    if (!file) {
        error = std::strerror(errno);
        // With no file nothing is subscribed, and IsOpen() is false.
        return;
    }
    // Written before any handler is added, which keeps it the first line of the file.
    Json start = Header("Start");
    start["seed"] = seed;
    WriteLine(start.dump());
    // One generic handler serves all argument lists the hub has. It keeps the name as a
    // string_view, so the characters behind it must outlive the subscription.
    Events::Visit([this](std::string_view name, auto& event) {
        event.Add(this, [this, name](const auto&... args) { Write(name, args...); });
    });
    // These two events are subscribed by hand, apart from the hub's visit, and need their own
    // removal in the destructor.
    Usable::AnyUsed.Add(this, [this](Usable* usable, Engine::GameObject* user) { Write("UsableUsed", usable, user); });
    PlayerPlaybackController::RunSwitched.Add(
        this, [this](PlayerPlaybackController*, const RecordAsset* run) { Write("RunSwitched", run); });
}

TraceWriter::~TraceWriter() {
    // Handlers are removed before the file is closed, since a later event would otherwise write
    // through a dead object.
    Events::Visit([this](std::string_view, auto& event) { event.Remove(static_cast<const void*>(this)); });
    Usable::AnyUsed.Remove(static_cast<const void*>(this));
    PlayerPlaybackController::RunSwitched.Remove(static_cast<const void*>(this));
    if (file) std::fclose(file);
}

template <typename... Args>
void TraceWriter::Write(std::string_view event, const Args&... args) {
    // The fold below adds arguments from left to right, which the "previous" and "next" keys
    // depend on.
    Json line = Header(event);
    (AddArgument(line, args), ...);
    AddContext(line, event);
    WriteLine(line.dump());
}

// Must be called before destruction, because the destructor only closes the file and writes no
// last line. State and level are left out when the game no longer exists.
void TraceWriter::WriteExit(double wallSeconds) {
    Json line = Header("Exit");
    if (Engine::Runtime::HasCurrent()) line["frames"] = Engine::Runtime::Current().GetClock().frameCount();
    if (Game::IsExist()) {
        Game* game = Game::Instance();
        line["state"] = NameOf(game->State());
        line["level"] = game->LevelNumber();
    }
    line["wallTime"] = wallSeconds;
    WriteLine(line.dump());
}

void TraceWriter::WriteLine(const std::string& text) {
    if (!Complete()) return;
    // Cleared so that an older error is not reported as the cause of this write's failure.
    errno = 0;
    // Flushing after each line keeps the events up to a crash in the file. The first step that
    // fails skips the rest.
    bool written = std::fputs(text.c_str(), file) != EOF && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (written) return;
    // A failure that leaves errno at 0 gets a general text, so the error is not empty.
    error = errno ? std::strerror(errno) : "write error";
    Engine::Log::Error("{}: the trace cannot be written ({}); it stops here", path, error);
}

}  // namespace Classes::App
