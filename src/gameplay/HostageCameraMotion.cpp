#include "gameplay/HostageCameraMotion.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Classes::Impl::Gameplay {

void HostageCameraMotion::Begin(Engine::VirtualCamera& virtualCamera, Engine::GameObject* followedObject,
                                const Settings& values) {
    camera = &virtualCamera;
    followed = followedObject;
    settings = values;
    startY = virtualCamera.transform().position().y;
    xzVelocity = Engine::Vec3::Zero;
}

float HostageCameraMotion::NextDutch(float dutch, float delta) {
    const float next = dutch + delta;
    return next >= 180.0f ? -180.0f : next;
}

Engine::Vector3 HostageCameraMotion::FollowPoint(Engine::GameObject& object) {
    if (auto* skinned = object.GetComponent<Engine::SkinnedMeshRenderer>()) return skinned->WorldBounds().center;
    if (auto* mesh = object.GetComponent<Engine::MeshRenderer>()) return mesh->WorldBounds().center;
    return object.transform().position();
}

void HostageCameraMotion::Update() {
    Engine::VirtualCamera* cam = camera.Get();
    if (!cam || !cam->IsActiveAndEnabled()) return;
    const float dt = Engine::Time::deltaTime();
    Engine::Transform& t = cam->transform();
    Engine::Vector3 position = t.position();
    if (std::abs(position.y - startY) < settings.moveDist) position += Engine::Vec3::Up * (settings.moveSpeed * dt);
    cam->Dutch = NextDutch(cam->Dutch, settings.dutchSpeed * dt);
    if (Engine::GameObject* target = followed.Get()) {
        Engine::Vector3 centre = FollowPoint(*target);
        centre.y = position.y;
        position = Engine::Mathf::SmoothDamp(position, centre, xzVelocity, settings.xzSmooth, dt);
    }
    t.SetPosition(position);
}

}  // namespace Classes::Impl::Gameplay
