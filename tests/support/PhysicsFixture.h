#pragma once
// A runtime fixture with helpers for physics scenes: floors, boxes, spheres and capsules with
// or without bodies, and simulation by seconds. The runtime's layer table starts from the
// built-in layers.
#include <string>

#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {

class PhysicsFixture : public RuntimeFixture {
protected:
    PhysicsFixture() { Engine::PhysicsLayers::Reset(); }

    Engine::PhysicsWorld& physics() { return runtime().Service<Engine::PhysicsWorld>(); }

    Engine::GameObject* CreateAt(const std::string& name, Engine::Vector3 position, int layer = 0) {
        Engine::GameObject* o = Create(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        return o;
    }
    Engine::BoxCollider* CreateBox(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                   int layer = 0) {
        auto* box = CreateAt(name, position, layer)->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    /// A static floor whose top is at height `top`.
    Engine::BoxCollider* CreateFloor(float top = 0, float extent = 100) {
        return CreateBox("Floor", {0, top - 0.5f, 0}, {extent, 1, extent});
    }
    Engine::Rigidbody* CreateBodyBox(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                     float mass = 1, int layer = 0) {
        Engine::BoxCollider* box = CreateBox(name, position, size, layer);
        auto* rb = box->gameObject().AddComponent<Engine::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    Engine::SphereCollider* CreateSphere(const std::string& name, Engine::Vector3 position, float radius,
                                         int layer = 0) {
        auto* s = CreateAt(name, position, layer)->AddComponent<Engine::SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    Engine::Rigidbody* CreateBall(const std::string& name, Engine::Vector3 position, float radius, float mass = 1) {
        auto* rb = CreateSphere(name, position, radius)->gameObject().AddComponent<Engine::Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    /// Runs physics steps directly (no frames): `count` steps of the fixed time step.
    void Simulate(int count) {
        for (int i = 0; i < count; ++i) physics().Step(runtime().GetClock().fixedDeltaTime());
    }
    void SimulateSeconds(float seconds) {
        Simulate(static_cast<int>(seconds / runtime().GetClock().fixedDeltaTime() + 0.5f));
    }
};

}  // namespace Railshot::Testing
