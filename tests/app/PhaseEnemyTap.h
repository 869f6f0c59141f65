#pragma once
// Headless shooting: a tap on a living enemy of the running slow-motion phase where the main
// camera shows it past walls and doors, on its head when it has one (else on its body).
#include "app/GameSession.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "gameplay/Enemy.h"
#include "gameplay/Slowmotion.h"

namespace AppTests {

/// The point to tap on `enemy`.
inline Engine::Vector3 TapPoint(const Classes::Impl::Gameplay::Enemy& enemy) {
    if (const Engine::Collider* head = enemy.HeadshotCollider.Get())
        return head->transform().TransformPoint(head->Describe().center);
    return enemy.transform().position() + Engine::Vector3(0, 0.9f, 0);
}

/// Whether `point` is inside the camera's view and no wall or door stands before it.
inline bool InView(const Engine::Camera& camera, Engine::Vector3 point) {
    const Engine::Vector3 view = camera.WorldToViewportPoint(point);
    if (view.z <= 0 || view.x < 0.02f || view.x > 0.98f || view.y < 0.02f || view.y > 0.98f) return false;
    const Engine::Vector3 eye = camera.transform().position();
    Engine::RaycastHit hit;
    return !Engine::Physics::Raycast(eye, point - eye, hit, Engine::Vec::Distance(eye, point),
                                     Engine::LayerMask::GetMask({"Buildings", "Door"}),
                                     Engine::QueryTriggerInteraction::Ignore);
}

/// Taps (finger down, then up a frame later) a living phase enemy in view; false when there is
/// none to tap.
inline bool TapPhaseEnemy(Classes::App::GameSession& session) {
    using Classes::Impl::Gameplay::Enemy;
    using Classes::Impl::Gameplay::Slowmotion;
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera || !Slowmotion::Instance()) return false;
    for (Enemy* enemy : Enemy::Instances()) {
        if (enemy->IsDead() || enemy->IsHostage || !Slowmotion::Instance()->ShouldKillEnemyInSlowmo(*enemy)) continue;
        if (!InView(*camera, TapPoint(*enemy))) continue;
        const Engine::Vector3 screen = camera->WorldToScreenPoint(TapPoint(*enemy));
        auto& input = session.Runtime().GetInput();
        input.Queue({Engine::InputEvent::Kind::FingerDown, 1, {screen.x, screen.y}});
        session.Frame();
        input.Queue({Engine::InputEvent::Kind::FingerUp, 1, {screen.x, screen.y}});
        session.Frame();
        return true;
    }
    return false;
}

}  // namespace AppTests
