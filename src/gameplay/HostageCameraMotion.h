#pragma once
// The motion of a killed hostage's overhead camera, placed on the camera's object when the
// camera starts: while the camera is enabled it rises a set distance, rolls (wrapping from 180
// to -180 degrees) and follows the hostage's followed renderer horizontally.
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

    /// Starts the motion from the camera's current height, following `followed` (an object with
    /// a renderer, whose bounds centre is followed, or else its position).
    void Begin(Engine::VirtualCamera& camera, Engine::GameObject* followed, const Settings& settings);
    float StartY() const { return startY; }

    /// Adds `delta` degrees of roll; at 180 or more the roll jumps to -180.
    static float NextDutch(float dutch, float delta);
    /// The centre of the object's renderer bounds, or its position without a renderer.
    static Engine::Vector3 FollowPoint(Engine::GameObject& followed);

    void Update() override;

private:
    Engine::Ref<Engine::VirtualCamera> camera;
    Engine::Ref<Engine::GameObject> followed;
    Settings settings;
    float startY = 0;
    Engine::Vector3 xzVelocity{0, 0, 0};
};

}  // namespace Classes::Impl::Gameplay
