/*
 * Two positions are kept apart: the wanted one, which Update moves as if nothing stood in the way,
 * and the camera's own, which Place derives from it with a sphere cast. The pulled-in position is
 * never fed back, so the camera returns to its path once the line clears. Begin has to supply the
 * camera first; without one, Update and Place do nothing.
 */
#include "gameplay/HostageCameraMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Physics.h"
#include "gameplay/GameLayers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Classes::Impl::Gameplay {

void HostageCameraMotion::Begin(Engine::VirtualCamera& virtualCamera, Engine::GameObject* followedObject,
                                const Settings& values) {
    camera = &virtualCamera;
    followed = followedObject;
    settings = values;
    wanted = virtualCamera.transform().position();
    startY = wanted.y;
    xzVelocity = Engine::Vec3::Zero;
    Place();
}

float HostageCameraMotion::NextDutch(float dutch, float delta) {
    // Overshoot is dropped: 179 + 3 gives -180, not -178.
    const float next = dutch + delta;
    return next >= 180.0f ? -180.0f : next;
}

Engine::Vector3 HostageCameraMotion::FollowPoint(Engine::GameObject& object) {
    if (auto* skinned = object.GetComponent<Engine::SkinnedMeshRenderer>()) return skinned->WorldBounds().center;
    if (auto* mesh = object.GetComponent<Engine::MeshRenderer>()) return mesh->WorldBounds().center;
    return object.transform().position();
}

Engine::Vector3 HostageCameraMotion::ClearOfGeometry(Engine::Vector3 target, Engine::Vector3 wanted) {
    // A thin sphere, so that the camera stays clear of edges it passes close to as well.
    static constexpr float ProbeRadius = 0.1f;
    static constexpr int LevelGeometry = (1 << GameLayers::Buildings) | (1 << GameLayers::Door);
    const Engine::Vector3 along = wanted - target;
    const float distance = Engine::Vec::Magnitude(along);
    if (distance < 1e-4f) return wanted;
    Engine::RaycastHit hit;
    // The cast runs GeometryMargin past the wanted position, so that a wall just behind it also
    // counts.
    if (!Engine::Physics::SphereCast(target, ProbeRadius, along, hit, distance + GeometryMargin, LevelGeometry,
                                     Engine::QueryTriggerInteraction::Ignore))
        return wanted;
    // The hit distance is how far the sphere's centre travelled, so the radius is added to reach
    // the surface. A hit at 1.9 gives 1.9 + 0.1 - 0.25 = 1.75; with the wanted position 3 away,
    // the camera stops 1.75 along the line.
    const float clear = std::max(0.0f, hit.distance + ProbeRadius - GeometryMargin);
    return clear >= distance ? wanted : target + along * (clear / distance);
}

void HostageCameraMotion::Place() {
    Engine::VirtualCamera* cam = camera.Get();
    if (!cam) return;
    Engine::GameObject* target = followed.Get();
    cam->transform().SetPosition(target ? ClearOfGeometry(FollowPoint(*target), wanted) : wanted);
}

void HostageCameraMotion::Update() {
    Engine::VirtualCamera* cam = camera.Get();
    if (!cam || !cam->IsActiveAndEnabled()) return;
    const float dt = Engine::Time::deltaTime();
    // The height is tested before the step, so the last step can pass moveDist by up to one
    // frame's movement.
    if (std::abs(wanted.y - startY) < settings.moveDist) wanted += Engine::Vec3::Up * (settings.moveSpeed * dt);
    cam->Dutch = NextDutch(cam->Dutch, settings.dutchSpeed * dt);
    if (Engine::GameObject* target = followed.Get()) {
        Engine::Vector3 centre = FollowPoint(*target);
        // Taking over the camera's own height leaves the smoothing only x and z to change, so it
        // does not work against the rise.
        centre.y = wanted.y;
        wanted = Engine::Mathf::SmoothDamp(wanted, centre, xzVelocity, settings.xzSmooth, dt);
    }
    Place();
}

}  // namespace Classes::Impl::Gameplay
