/*
 * Builds the ragdoll from one fixed table, row by row: object, collider, body, then the joint to
 * the parent's body. The order of the rows matters, since a row finds its parent by index among
 * the parts already made, and the same index finds its body in the result. The figure stands
 * upright with its arms out to the sides. Callers choose whether it starts kinematic and can
 * switch all the bodies together later.
 */
#pragma once
// A 15-part humanoid ragdoll for physics tests and benchmarks: pelvis, spine, chest, neck,
// head, three parts per arm and two per leg, each with a collider and a body, joined to its
// parent part by a character joint. The parts form a bone hierarchy under `root`.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Railshot::Testing {

struct Ragdoll {
    // Carries no body or collider; it is the parent of the pelvis and marks the position the
    // ragdoll was built at.
    Engine::GameObject* root = nullptr;
    std::vector<Engine::Rigidbody*> bodies;  // bodies[0] is the pelvis

    void SetKinematic(bool kinematic) {
        for (Engine::Rigidbody* rb : bodies) rb->SetIsKinematic(kinematic);
    }
};

inline Ragdoll BuildRagdoll(Engine::Scene& scene, Engine::Vector3 position, bool kinematic, int layer = 0) {
    using namespace Engine;
    // The capsules of the arms lie along X and those of the legs stand along Y.
    enum class Kind { Box, Sphere, CapsuleX, CapsuleY };
    struct Part {
        const char* name;
        // A parent must stand in an earlier row than its children.
        int parent;  // index into the table, -1 for the pelvis
        // Measured from the ragdoll's position, not from the parent part.
        Vector3 position;
        Kind kind;
        Vector3 size;  // box size, or (radius, height, 0)
        // The joint's place relative to the part's own centre, on the side of its parent. The left
        // upper arm, centred at x = -0.32 with 0.14, is joined at -0.18, just outside the chest,
        // whose half width is 0.17. The pelvis has no joint and its value is not read.
        Vector3 anchor;
        float mass;
    };
    // The masses add up to 61: 33 for the trunk and head, 8 for the arms and 20 for the legs.
    static const Part parts[] = {
        {"Pelvis", -1, {0, 1.0f, 0}, Kind::Box, {0.3f, 0.2f, 0.2f}, {0, 0, 0}, 10},
        {"Spine", 0, {0, 1.2f, 0}, Kind::Box, {0.28f, 0.18f, 0.18f}, {0, -0.1f, 0}, 8},
        {"Chest", 1, {0, 1.4f, 0}, Kind::Box, {0.34f, 0.2f, 0.2f}, {0, -0.1f, 0}, 10},
        {"Neck", 2, {0, 1.56f, 0}, Kind::Sphere, {0.05f, 0, 0}, {0, -0.05f, 0}, 1},
        {"Head", 3, {0, 1.72f, 0}, Kind::Sphere, {0.11f, 0, 0}, {0, -0.1f, 0}, 4},
        {"UpperArmL", 2, {-0.32f, 1.45f, 0}, Kind::CapsuleX, {0.05f, 0.28f, 0}, {0.14f, 0, 0}, 2},
        {"LowerArmL", 5, {-0.6f, 1.45f, 0}, Kind::CapsuleX, {0.045f, 0.26f, 0}, {0.13f, 0, 0}, 1.5f},
        {"HandL", 6, {-0.8f, 1.45f, 0}, Kind::Box, {0.1f, 0.04f, 0.08f}, {0.06f, 0, 0}, 0.5f},
        {"UpperArmR", 2, {0.32f, 1.45f, 0}, Kind::CapsuleX, {0.05f, 0.28f, 0}, {-0.14f, 0, 0}, 2},
        {"LowerArmR", 8, {0.6f, 1.45f, 0}, Kind::CapsuleX, {0.045f, 0.26f, 0}, {-0.13f, 0, 0}, 1.5f},
        {"HandR", 9, {0.8f, 1.45f, 0}, Kind::Box, {0.1f, 0.04f, 0.08f}, {-0.06f, 0, 0}, 0.5f},
        {"UpperLegL", 0, {-0.1f, 0.68f, 0}, Kind::CapsuleY, {0.07f, 0.44f, 0}, {0, 0.22f, 0}, 6},
        {"LowerLegL", 11, {-0.1f, 0.25f, 0}, Kind::CapsuleY, {0.06f, 0.4f, 0}, {0, 0.21f, 0}, 4},
        {"UpperLegR", 0, {0.1f, 0.68f, 0}, Kind::CapsuleY, {0.07f, 0.44f, 0}, {0, 0.22f, 0}, 6},
        {"LowerLegR", 13, {0.1f, 0.25f, 0}, Kind::CapsuleY, {0.06f, 0.4f, 0}, {0, 0.21f, 0}, 4},
    };
    Ragdoll ragdoll;
    ragdoll.root = scene.CreateGameObject("Ragdoll");
    ragdoll.root->transform().SetPosition(position);
    std::vector<GameObject*> objects;
    for (const Part& p : parts) {
        GameObject* parent = p.parent < 0 ? ragdoll.root : objects[p.parent];
        GameObject* o = scene.CreateGameObject(p.name);
        o->SetLayer(layer);
        o->SetParent(parent, false);
        // Set after parenting and from the ragdoll's position, so the parent's offset is not added
        // a second time. Built at height 5, the spine ends up at 6.2.
        o->transform().SetPosition(position + p.position);
        switch (p.kind) {
            case Kind::Box: o->AddComponent<BoxCollider>()->SetSize(p.size); break;
            case Kind::Sphere: o->AddComponent<SphereCollider>()->SetRadius(p.size.x); break;
            case Kind::CapsuleX:
            case Kind::CapsuleY: {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->SetRadius(p.size.x);
                c->SetHeight(p.size.y);
                // 0 is the X axis and 1 is the Y axis.
                c->SetDirection(p.kind == Kind::CapsuleX ? 0 : 1);
                break;
            }
        }
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(p.mass);
        rb->SetIsKinematic(kinematic);
        if (p.parent >= 0) {
            auto* joint = o->AddComponent<CharacterJoint>();
            // The hands are boxes like the trunk, so they are told apart by the start of their
            // name; renaming them would give their joints the axes of the upright parts.
            bool arm = p.kind == Kind::CapsuleX || std::string(p.name).rfind("Hand", 0) == 0;
            // The axis follows the length of the limb, X for the arms and Y for the rest, and the
            // swing axis is the other of the two.
            joint->SetAxis(arm ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
            joint->SetSwingAxis(arm ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
            joint->SetAnchor(p.anchor);
            joint->SetLimits(-20, 20, 40, 20);
            // The parent's body is already in the list because its row came earlier.
            joint->SetConnectedBody(ragdoll.bodies[p.parent]);
        }
        // Both lists grow once per row, which keeps their indices equal to those of the table.
        objects.push_back(o);
        ragdoll.bodies.push_back(rb);
    }
    return ragdoll;
}

}  // namespace Railshot::Testing
