#pragma once
// Internal to the physics module (included by its .cpp files only): the Bullet objects behind
// PhysicsWorld and the bookkeeping that maps them back to components.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;
class Rigidbody;
class Joint;
class GameObject;
class Transform;

namespace PhysicsDetail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// The world pose of a transform without its scale.
btTransform PoseOf(const Transform& t);

enum class Motion { Static, Kinematic, Dynamic };

struct BodyEntry;

/// The user pointer of every collision object in the world.
struct Participant {
    bool isBody = false;
    bool trigger = false;
    Motion motion = Motion::Static;
    const Rigidbody* owner = nullptr;  // the body it moves with, if any
};

struct ColliderEntry : Participant {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, cached
    Ref<Collider> ref;
    uint64_t sequence = 0;  // registration order: callbacks and pair keys follow it
    int layer = 0;
    Rigidbody* attached = nullptr;
    BodyEntry* body = nullptr;  // set when the shape is a child of the body's compound
    bool attachDirty = true;
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // standalone: static colliders, triggers, meshes
    btTransform localPose = btTransform::getIdentity();  // shape pose relative to the object's pose
    Vector3 builtScale{1, 1, 1};
    Matrix4 syncedMatrix{0.0f};
};

struct JointEntry {
    Joint* joint = nullptr;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;  // null: anchored to the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool framesKnown = false;
    btTransform frameA;  // in body A's object space
    btTransform frameB;  // in body B's object space (world space without B)
    bool dirty = true;
};

struct BodyEntry : Participant {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;  // the body's, cached
    uint64_t sequence = 0;
    int depth = 0;
    bool rebuild = true;
    bool inWorld = false;
    std::vector<ColliderEntry*> children;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> rigid;
    // The simulated body's frame in the object's (unscaled) space: its origin is the centre of
    // mass; it is turned only for a lone collider whose own axes are turned.
    btTransform centre = btTransform::getIdentity();
    Matrix4 writtenMatrix{0.0f};      // the transform's matrix after our last write or push
    btTransform previousPose = btTransform::getIdentity();  // object poses of the last two steps
    btTransform currentPose = btTransform::getIdentity();
    btTransform stepStartPose = btTransform::getIdentity();  // kinematic: before this step's push
    bool havePreviousPose = false;
    std::vector<JointEntry*> joints;
};

/// Contact points of a step between one collider pair (smaller sequence first): one point of
/// a manifold, or all of them (point -1) when neither side is a compound.
struct ContactRef {
    std::pair<uint64_t, uint64_t> key;
    ColliderEntry* first;
    ColliderEntry* second;
    const btPersistentManifold* manifold;
    int point;
    bool swapped;  // the manifold's first object is the pair's second collider
    bool touching;
};

/// Callbacks are collected after a step and dispatched in pair order.
struct PairRecord {
    Ref<Collider> a, b;
    bool trigger = false;
};

}  // namespace PhysicsDetail

struct PhysicsWorld::Impl {
    using ColliderEntry = PhysicsDetail::ColliderEntry;
    using BodyEntry = PhysicsDetail::BodyEntry;
    using JointEntry = PhysicsDetail::JointEntry;
    using PairKey = std::pair<uint64_t, uint64_t>;

    explicit Impl(PhysicsWorld& owner, Runtime& runtime);
    ~Impl();

    PhysicsWorld& owner;
    Runtime& runtime;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox, boxCapsule;  // outlive the dispatcher
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::vector<int> freeJoints;
    std::vector<KinematicCharacterMotor*> motors;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // kept until compounds are rebuilt

    std::set<PairKey> ignoredPairs;  // collider sequences, smaller first
    std::vector<std::pair<PairKey, PhysicsDetail::PairRecord>> touching;  // sorted by key
    bool IsTouching(const PairKey& key) const {
        auto it = std::lower_bound(touching.begin(), touching.end(), key,
                                   [](const auto& t, const PairKey& k) { return t.first < k; });
        return it != touching.end() && it->first == key;
    }
    std::vector<PhysicsDetail::ContactRef> contactScratch;
    std::vector<BodyEntry*> writeOrder;  // dynamic bodies, parents first
    bool writeOrderDirty = true;

    uint64_t nextSequence = 1;
    uint64_t matrixVersion = 0;
    uint64_t steps = 0;
    bool pending = true;  // something needs rebuilding
    bool queriesHitTriggers = true;
    double accumulator = 0;
    bool stepping = false;

    // Reusable query objects (never in the world).
    btSphereShape querySphere{0.5f};
    btCollisionObject queryObject;

    // ---- registration and rebuilding (PhysicsWorld.cpp) ----
    ColliderEntry* Entry(const Collider& c) const;
    BodyEntry* Entry(const Rigidbody& rb) const;
    void Flush();
    void ResolveAttachment(ColliderEntry& e);
    void BuildCollider(ColliderEntry& e);
    void RemoveStandalone(ColliderEntry& e);
    void DetachFromBody(ColliderEntry& e);
    void BuildBody(BodyEntry& b);
    void RemoveBodyFromWorld(BodyEntry& b);
    void MarkSubtreeAttachDirty(GameObject& root);
    void ApplyFilter(btCollisionObject& object, uint32_t group, uint32_t mask);
    void RefreshFilters();
    void RefreshFilter(ColliderEntry& e);
    void RefreshFilter(BodyEntry& b);
    void LayerChanged(GameObject& object);
    std::unique_ptr<btCollisionShape> CreateShape(ColliderEntry& e, Vector3 scale);
    void PushTransforms();
    void WriteBack(bool final, float alpha);
    void RunMotors(float dt);
    void StepOnce(float dt);

    // ---- joints and bodies (PhysicsWorldBodies.cpp) ----
    void BuildJoint(JointEntry& j);
    void DropJoint(JointEntry& j);
    void RemoveJointsOf(BodyEntry& b);

    // ---- contacts and callbacks (PhysicsWorldContacts.cpp) ----
    ColliderEntry* ColliderOf(const btCollisionObject* object, int childIndex) const;
    void ScanContacts();
    void DropPairsOf(ColliderEntry& e, bool sendExits);
    bool IsIgnored(const PhysicsDetail::Participant& a, const PhysicsDetail::Participant& b) const;
    void CleanPair(btCollisionObject* a, btCollisionObject* b);
    btCollisionObject* ObjectOf(ColliderEntry& e) const;

    // ---- queries (PhysicsWorldQueries.cpp) ----
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
};

}  // namespace Engine
