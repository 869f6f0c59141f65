/*
 * Builds a replay while the game runs, by listening to input and game state events. A finger poll
 * adds a frame length, a raw event that is not simulated adds a script event stamped with the
 * clock's frame number, and the end of an attempt writes out what has gathered since recording
 * began. Nothing is cleared between saves, so a later file also contains the earlier attempts. The
 * runtime must outlive the recorder, whose destructor unsubscribes from its input.
 */
#include "app/ReplayRecorder.h"

#include <chrono>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {
namespace {

using namespace Classes::Impl::Gameplay;

/// The fraction of the screen, at full precision: the script's conversion gives back the pixels.
double Fraction(float pixels, float size) { return static_cast<double>(pixels) / size; }

/// A sortable local stamp for file names: 20260101-120000.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

nlohmann::json ScriptEvent(const Engine::InputEvent& e, int frame, float screenWidth, float screenHeight) {
    using K = Engine::InputEvent::Kind;
    nlohmann::json event{{"frame", frame}};
    // A touch at x = 320 on a screen 1280 wide is written as 0.25.
    auto point = [&] {
        return nlohmann::json::array({Fraction(e.position.x, screenWidth), Fraction(e.position.y, screenHeight)});
    };
    switch (e.kind) {
        case K::FingerDown: event["down"] = point(); break;
        case K::FingerMove: event["move"] = point(); break;
        case K::FingerUp: event["up"] = point(); break;
        case K::KeyDown: event["keyDown"] = e.name; break;
        case K::KeyUp: event["keyUp"] = e.name; break;
        case K::Axis: event["axis"] = {{e.name, e.value}}; break;
    }
    const bool isFinger = e.kind == K::FingerDown || e.kind == K::FingerMove || e.kind == K::FingerUp;
    // Finger 0 is left implicit, and key and axis events carry no finger number.
    if (isFinger && e.finger != 0) event["finger"] = e.finger;
    return event;
}

ReplayRecorder::ReplayRecorder(Engine::Runtime& runtime_, Replay start, std::filesystem::path dataDirectory_)
    : runtime(runtime_), replay(std::move(start)), dataDirectory(std::move(dataDirectory_)), sessionStamp(TimeStamp()) {
    Engine::Input& input = runtime.GetInput();
    // Replaces the size that came with the start. It is read once, and later positions are divided
    // by this same size.
    replay.screenWidth = input.ScreenSize().x;
    replay.screenHeight = input.ScreenSize().y;
    input.OnPollFingers.Add(this, &ReplayRecorder::OnPoll);
    input.OnRawEvent.Add(this, &ReplayRecorder::OnRawEvent);
    Events::StateChanged.Add(this, &ReplayRecorder::OnStateChanged);
}

// Each subscription made in the constructor is taken back, or the events would call into a
// destroyed object.
ReplayRecorder::~ReplayRecorder() {
    Engine::Input& input = runtime.GetInput();
    input.OnPollFingers.Remove(this, &ReplayRecorder::OnPoll);
    input.OnRawEvent.Remove(this, &ReplayRecorder::OnRawEvent);
    Events::StateChanged.Remove(this, &ReplayRecorder::OnStateChanged);
}

// The number of entries is the replay's frame count, so this has to run once per frame.
void ReplayRecorder::OnPoll() { replay.frameDeltas.push_back(runtime.GetClock().unscaledDeltaTime()); }

void ReplayRecorder::OnRawEvent(const Engine::InputEvent& e) {
    if (e.simulated) return;
    replay.input["events"].push_back(
        ScriptEvent(e, runtime.GetClock().frameCount(), replay.screenWidth, replay.screenHeight));
}

void ReplayRecorder::OnStateChanged() {
    if (!Game::IsExist()) return;
    const GameState state = Game::Instance()->State();
    if (state == GameState::Playing) attemptInProgress = true;
    // The flag lets an attempt save once: an end state without Playing before it, or a second end
    // state in a row, writes nothing.
    if ((state == GameState::Finished || state == GameState::Failed) && attemptInProgress) {
        attemptInProgress = false;
        Save();
    }
}

void ReplayRecorder::Finish() {
    if (attemptInProgress) Save();
    attemptInProgress = false;
}

void ReplayRecorder::Save() {
    // Without a loaded map, the level and map name keep the values they already had.
    if (Maps::Map* map = Maps::Map::Loaded()) {
        replay.level = map->LevelNumber();
        replay.map = map->MapId();
    }
    // The attempt ends inside this frame; the replay plays it to its end.
    const std::string name = fmt::format("{}-{:07d}-{}", sessionStamp, runtime.GetClock().frameCount(), replay.map);
    // Frame 950 appears in the name as 0000950, so the files of one session sort by age, as
    // pruning expects. Only files that were written are listed.
    if (replay.Save(dataDirectory, name)) saved.push_back(dataDirectory / Replay::Folder / (name + ".json"));
}

}  // namespace Classes::App
