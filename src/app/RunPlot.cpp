/*
 * Draws a map and one recorded run on it as a top-down PNG. RunPlot loads the map and the run,
 * then hands both to MapPlot, which gathers the map's cubes, derives the picture's bounds from
 * them and from the route, and paints in layers: map, route, events. Later layers cover earlier
 * ones, so the order of the drawing calls decides what stays visible. Projection is the one place
 * where world metres become pixels, and mark sizes are given in metres and multiplied by its
 * scale.
 */
#include "app/RunPlot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/GameTypes.h"
#include "app/MapChoice.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelCanvas.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerTrigger.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/WeaponPickup.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {

using namespace Classes::Impl::Gameplay;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr int MaxWidth = 1280;
constexpr int MaxHeight = 720;
constexpr float Margin = 1.0f;  // metres round the map
/// Boxes whose top is this low are floors; boxes this tall are walls; boxes starting this high are ceilings.
constexpr float FloorTop = 0.15f;
constexpr float WallHeight = 2.5f;
constexpr float CeilingBottom = 2.5f;

const Color Background{0.09f, 0.1f, 0.12f, 1};
const Color FloorColor{0.3f, 0.31f, 0.33f, 1};
const Color PropColor{0.47f, 0.45f, 0.42f, 1};
const Color WallColor{0.7f, 0.72f, 0.75f, 1};
const Color DoorColor{0.62f, 0.38f, 0.16f, 1};
const Color FinalDoorColor{0.85f, 0.2f, 0.15f, 1};
const Color TriggerColor{1.0f, 0.85f, 0.1f, 0.22f};
const Color EnemyColor{0.9f, 0.15f, 0.12f, 1};
const Color HostageColor{0.95f, 0.95f, 0.9f, 1};
const Color PickupColor{0.2f, 0.85f, 0.85f, 1};
const Color RouteColor{0.25f, 0.55f, 1.0f, 1};
const Color SlowMotionColor{1.0f, 0.55f, 0.1f, 1};
const Color ViewColor{0.35f, 0.9f, 0.35f, 1};

/// A box of the map in world space: its footprint and its vertical extent.
struct Box {
    // Corners run round the outline in order, which the polygon calls need; a crossed order would
    // not give a convex shape.
    Vector3 corners[4];
    float bottom, top;
};

// The footprint comes from four corners at the box's centre height, so a box turned about the
// vertical axis keeps its angle in the picture. The vertical extent comes from the centres of the
// lower and upper faces, and min and max sort them in case the transform flips the box.
Box WorldBox(const Engine::Transform& t, Vector3 center, Vector3 size) {
    Box box{};
    const Vector3 h = size * 0.5f;
    const Vector3 local[4] = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
    for (int i = 0; i < 4; ++i) box.corners[i] = t.TransformPoint(center + local[i]);
    const float a = t.TransformPoint(center + Vector3(0, -h.y, 0)).y, b = t.TransformPoint(center + Vector3(0, h.y, 0)).y;
    box.bottom = std::min(a, b);
    box.top = std::max(a, b);
    return box;
}

/// World (x, z) to picture pixels: forward (z) to the right, the map's left (−x) up.
class Projection {
public:
    // Fits the padded area into the maximum picture size with one scale for both axes, so nothing
    // is stretched. In these vectors x is world x and y is world z. Example: a map 98 m long and
    // 18 m across becomes 100 by 20 with margins; the scale is min(1280/100, 720/20) = 12.8, and
    // the picture is 1280 by 256. The lower limits of 1 keep the divisions and the picture size
    // above zero.
    Projection(Vector2 minXZ, Vector2 maxXZ) : lo(minXZ - Vector2(Margin)), hi(maxXZ + Vector2(Margin)) {
        const float length = hi.y - lo.y, across = hi.x - lo.x;
        scale = std::min(MaxWidth / std::max(length, 1.0f), MaxHeight / std::max(across, 1.0f));
        width = std::max(1, int(std::ceil(length * scale)));
        height = std::max(1, int(std::ceil(across * scale)));
    }
    // World x is subtracted from the upper bound, so the largest x lands on picture y 0 and
    // smaller x values get larger y.
    Vector2 operator()(Vector3 p) const { return {(p.z - lo.y) * scale, (hi.x - p.x) * scale}; }
    float PixelsPerMetre() const { return scale; }
    int width, height;

private:
    Vector2 lo, hi;
    float scale = 1;
};

class MapPlot {
public:
    MapPlot(const Maps::Map& map, const RecordAsset& run) : map(map), run(run) {}

    // Boxes must be collected before Bounds is asked, since the bounds are built from them.
    // CollectBoxes appends to the lists, so Draw is meant to run once per MapPlot.
    Engine::PixelImage Draw() {
        CollectBoxes();
        Projection projection(Bounds().first, Bounds().second);
        Engine::PixelCanvas canvas(projection.width, projection.height, Background);
        DrawMap(canvas, projection);
        DrawRoute(canvas, projection);
        DrawEvents(canvas, projection);
        return canvas.Image();
    }

private:
    void CollectBoxes() {
        std::vector<Engine::MeshRenderer*> renderers;
        map.gameObject().GetComponentsInChildren(renderers, true);
        for (Engine::MeshRenderer* r : renderers) {
            Engine::GameObject& go = r->gameObject();
            // Cubes belonging to enemies, triggers and pickups are left out because DrawMap gives
            // those their own marks; the player is shown by the route instead. Other primitive
            // shapes are not drawn.
            if (r->Primitive != Engine::PrimitiveType::Cube || go.GetComponentInParent<Enemy>() ||
                go.GetComponentInParent<PlayerTrigger>() || go.GetComponentInParent<WeaponPickup>() ||
                go.GetComponentInParent<Player>())
                continue;
            // The cube is taken as a unit cube round its own origin; its real size, place and
            // rotation come from the transform.
            const Box box = WorldBox(go.transform(), Vector3(0), Vector3(1));
            // Doors go to a separate list so that they get their own colours and are painted after
            // floors, walls and props, whatever their height.
            if (const Door* door = go.GetComponentInParent<Door>())
                doors.push_back({box, door->IsFinalDoor});
            else
                boxes.push_back(box);
        }
    }

    // Only non-door boxes and the route's frames widen the bounds. The start values are inverted,
    // so the first point replaces both; if no point is added, lo.x stays above hi.x and a unit
    // square is returned.
    std::pair<Vector2, Vector2> Bounds() const {
        Vector2 lo(1e9f), hi(-1e9f);
        auto add = [&](Vector3 p) {
            lo = glm::min(lo, Vector2(p.x, p.z));
            hi = glm::max(hi, Vector2(p.x, p.z));
        };
        for (const Box& b : boxes)
            for (Vector3 c : b.corners) add(c);
        for (const RecordFrame& f : run.Timeline.Frames) add(f.Position);
        if (lo.x > hi.x) return {Vector2(0), Vector2(1)};
        return {lo, hi};
    }

    static void Fill(Engine::PixelCanvas& canvas, const Projection& project, const Box& box, Color color) {
        Vector2 corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = project(box.corners[i]);
        canvas.FillConvexPolygon(corners, color);
    }

    // Floors go first so that everything else lies over them. Of the rest, boxes starting at
    // ceiling height are dropped, as they would hide the rooms below. Example: a box from 0 to 3 m
    // is a wall, one from 0 to 0.9 m a prop, and one from 2.8 to 3 m is skipped.
    void DrawMap(Engine::PixelCanvas& canvas, const Projection& project) const {
        for (const Box& b : boxes)
            if (b.top <= FloorTop) Fill(canvas, project, b, FloorColor);
        for (const Box& b : boxes)
            if (b.top > FloorTop && b.bottom < CeilingBottom)
                Fill(canvas, project, b, b.top - b.bottom >= WallHeight ? WallColor : PropColor);
        for (const auto& [box, final] : doors) Fill(canvas, project, box, final ? FinalDoorColor : DoorColor);
        const float ppm = project.PixelsPerMetre();
        std::vector<PlayerTrigger*> triggers;
        map.gameObject().GetComponentsInChildren(triggers, true);
        // A trigger without a BoxCollider has no volume to show and is passed over. The collider's
        // own centre and size are used, not the unit cube of the meshes.
        for (PlayerTrigger* t : triggers)
            if (const auto* c = t->gameObject().GetComponent<Engine::BoxCollider>()) {
                const Box box = WorldBox(t->transform(), c->center(), c->size());
                Fill(canvas, project, box, TriggerColor);
                Vector2 corners[4];
                for (int i = 0; i < 4; ++i) corners[i] = project(box.corners[i]);
                // The outline reuses the fill colour with a higher alpha, so a trigger's edge
                // stays readable where the faint fill hardly shows.
                canvas.DrawPolygon(corners, 1.5f, {TriggerColor.r, TriggerColor.g, TriggerColor.b, 0.8f});
            }
        std::vector<WeaponPickup*> pickups;
        map.gameObject().GetComponentsInChildren(pickups, true);
        for (WeaponPickup* p : pickups) canvas.FillCircle(project(p->transform().position()), 0.3f * ppm, PickupColor);
        std::vector<Enemy*> enemies;
        map.gameObject().GetComponentsInChildren(enemies, true);
        for (Enemy* e : enemies) {
            const Vector3 at = e->transform().position();
            canvas.FillCircle(project(at), 0.32f * ppm, e->IsHostage ? HostageColor : EnemyColor);
            // A short line from the centre to 0.6 m ahead shows which way the enemy faces; the
            // disc's radius is 0.32 m, so about half of it sticks out.
            canvas.DrawLine(project(at), project(at + e->transform().forward() * 0.6f), 0.08f * ppm,
                            e->IsHostage ? HostageColor : EnemyColor);
        }
    }

    /// Whether slow motion runs at run time `t` (the last slow-motion event before it went in).
    bool InSlowMotion(float t) const {
        bool in = false;
        for (const RecordEvent& e : run.Timeline.Events) {
            // Stopping here relies on events being stored in time order. An event exactly at `t`
            // still counts: with slow motion in at 2.0 and out at 5.0, time 2.0 is slow and time
            // 5.0 is not.
            if (e.Time > t) break;
            if (e.Type == RecordEventType::SlowMotionIn) in = true;
            if (e.Type == RecordEventType::SlowMotionOut) in = false;
        }
        return in;
    }

    void DrawRoute(Engine::PixelCanvas& canvas, const Projection& project) const {
        const auto& frames = run.Timeline.Frames;
        const float ppm = project.PixelsPerMetre();
        // Each segment joins a frame to the one before it and takes its colour from the later
        // frame. Starting at 1 means a run with a single frame draws no segment.
        for (size_t i = 1; i < frames.size(); ++i)
            canvas.DrawLine(project(frames[i - 1].Position), project(frames[i].Position), 0.12f * ppm,
                            InSlowMotion(frames[i].Time) ? SlowMotionColor : RouteColor);
        float nextSecond = 0;
        for (const RecordFrame& f : frames) {
            // Takes the first frame in each whole second. Frames at 0.0, 0.5 and 1.02 give ticks
            // at 0.0 and 1.02; after a gap, a frame at 3.4 sets the next tick to 4, so missed
            // seconds are not made up.
            if (f.Time < nextSecond) continue;
            nextSecond = std::floor(f.Time) + 1;
            Vector3 look = f.CameraRotation * Vector3(0, 0, 1);
            // Only the heading matters from above. A camera pointing straight up or down has none
            // left once y is cleared, so that second gets no tick.
            look.y = 0;
            if (Engine::Vec::Magnitude(look) < 1e-4f) continue;
            canvas.FillCircle(project(f.Position), 0.09f * ppm, ViewColor);
            canvas.DrawLine(project(f.Position), project(f.Position + Engine::Vec::Normalized(look) * 1.5f), 0.05f * ppm,
                            ViewColor);
        }
    }

    /// Where the character was at run time `t`.
    Vector3 PositionAt(float t) const {
        // Finds the first frame at or after `t` by binary search, without interpolating, and uses
        // the last frame for later times. Frames must be sorted by time and must not be empty,
        // because back() needs an element.
        const auto& frames = run.Timeline.Frames;
        auto it = std::lower_bound(frames.begin(), frames.end(), t,
                                   [](const RecordFrame& f, float time) { return f.Time < time; });
        return it == frames.end() ? frames.back().Position : it->Position;
    }

    void DrawEvents(Engine::PixelCanvas& canvas, const Projection& project) const {
        // PositionAt needs at least one frame.
        if (run.Timeline.Frames.empty()) return;
        // Slow-motion rings first: the marks of other events at the same place stay on top.
        for (bool rings : {true, false})
            for (const RecordEvent& e : run.Timeline.Events)
                if (rings == (e.Type == RecordEventType::SlowMotionIn || e.Type == RecordEventType::SlowMotionOut))
                    DrawEvent(canvas, project, e);
    }

    void DrawEvent(Engine::PixelCanvas& canvas, const Projection& project, const RecordEvent& e) const {
        const float ppm = project.PixelsPerMetre();
        {
            const Vector2 at = project(PositionAt(e.Time));
            const float r = 0.22f * ppm;
            switch (e.Type) {
                case RecordEventType::Kick:
                    canvas.FillRect(at - Vector2(r), at + Vector2(r), {0.95f, 0.2f, 0.85f, 1});
                    break;
                case RecordEventType::SlowMotionIn:
                case RecordEventType::SlowMotionOut: {
                    const Color ring = e.Type == RecordEventType::SlowMotionIn ? SlowMotionColor : Color::White();
                    // The ring is a filled disc with a smaller disc in the background colour on
                    // top, so the map and route inside it are covered too.
                    canvas.FillCircle(at, r * 1.3f, ring);
                    canvas.FillCircle(at, r * 0.7f, Background);
                    break;
                }
                case RecordEventType::WeaponTrigger:
                case RecordEventType::WeaponPickup: canvas.FillCircle(at, r, PickupColor); break;
                case RecordEventType::UseObject: canvas.FillCircle(at, r, {0.6f, 0.3f, 0.95f, 1}); break;
                case RecordEventType::ImpulseAdded:
                case RecordEventType::ImpulseGrounded: {
                    // Half sizes are in pixels; the apex lies on the larger picture y, which
                    // points up.
                    const Vector2 tri[] = {at + Vector2(0, r * 1.4f), at + Vector2(-r, -r), at + Vector2(r, -r)};
                    canvas.FillConvexPolygon(tri, {1.0f, 0.9f, 0.15f, 1});
                    break;
                }
                // Event types not listed above leave no mark.
                default: break;
            }
        }
    }

    // Both are references, so the map and the run must outlive the plot; RunPlot uses it within a
    // single statement.
    const Maps::Map& map;
    const RecordAsset& run;
    std::vector<Box> boxes;
    std::vector<std::pair<Box, bool>> doors;
};

}  // namespace

int RunPlot(const std::string& runFile, const std::string& mapName, const std::filesystem::path& output,
            std::ostream& out) {
    RegisterAllTypes();
    Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
    MapChoice choice;
    if (!choice.Load(resources, mapName, out)) return MapChoice::UnknownMapExitCode;
    std::vector<RecordLoadProblem> problems;
    auto run = RecordAssetFiles::ReadFile(runFile, RecordAssetFiles::ResolverFor(resources), problems);
    for (const auto& p : problems) out << runFile << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
    // A run that was read but has problems is refused as well, after all of them have been
    // printed.
    if (!run || !problems.empty()) return 1;
    if (run->Timeline.Frames.empty()) {
        out << runFile << ": /Timeline/Frames: no frames\n";
        return 1;
    }
    const Engine::PixelImage picture = MapPlot(*choice.Map(), *run).Draw();
    std::string error;
    if (!picture.SavePng(output, error)) {
        out << output.string() << ": " << error << "\n";
        return 1;
    }
    out << output.string() << ": " << picture.width << "x" << picture.height << "\n";
    return 0;
}

}  // namespace Classes::App
