#pragma once
// The motion of a killed hostage's overhead camera, placed on the camera's object when the
// camera starts: while the camera is enabled it rises a set distance, rolls (wrapping from 180
// to -180 degrees) and follows the hostage's followed renderer horizontally. It never ends
// inside the level: where a ceiling, wall or door stands between what it follows and where it
// wants to be, it is pulled in toward what it follows, short of the obstacle.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class VirtualCamera;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class HostageCameraMotion final : public Engine::Component {
    RAILSHOT_TYPE(HostageCameraMotion, "Classes.Impl.Gameplay.HostageCameraMotion")

public:
    struct Settings {
        float moveSpeed = 0;   // units per second
        float moveDist = 0;
        float dutchSpeed = 0;  // degrees per second
        float xzSmooth = 0.2f;
    };

    /// How far the camera stays from the level's geometry (metres, between the geometry and
    /// the camera's centre), more than its near plane.
    static constexpr float GeometryMargin = 0.25f;

    /// Starts the motion from the camera's current position (where it wants to be; it is
    /// pulled in at once when that is inside the level), following `followed` (an object with
    /// a renderer, whose bounds centre is followed, or else its position).
    void Begin(Engine::VirtualCamera& camera, Engine::GameObject* followed, const Settings& settings);
    float StartY() const { return startY; }
    /// Where the camera would be with no level around it.
    Engine::Vector3 Wanted() const { return wanted; }

    /// Adds `delta` degrees of roll; at 180 or more the roll jumps to -180.
    static float NextDutch(float dutch, float delta);
    /// The centre of the object's renderer bounds, or its position without a renderer.
    static Engine::Vector3 FollowPoint(Engine::GameObject& followed);
    /// `wanted` pulled in along the line from `target`, GeometryMargin short of the first
    /// building or door on it; `wanted` itself when the line is clear.
    static Engine::Vector3 ClearOfGeometry(Engine::Vector3 target, Engine::Vector3 wanted);

    void Update() override;

private:
    Engine::Ref<Engine::VirtualCamera> camera;
    Engine::Ref<Engine::GameObject> followed;
    Settings settings;
    /// Sets the camera where it wants to be, or short of the level's geometry.
    void Place();

    float startY = 0;
    Engine::Vector3 wanted{0, 0, 0};
    Engine::Vector3 xzVelocity{0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay
