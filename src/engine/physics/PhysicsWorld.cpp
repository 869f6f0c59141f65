/*
 * Keeps a Bullet world in step with the engine's colliders, bodies, joints and transforms. Changes
 * to components only set dirty flags; Flush later turns them into Bullet objects, in the order
 * attachments, shapes, bodies, joints. A step pushes moved transforms in, runs the character
 * motors, simulates, writes dynamic bodies back and scans contacts. Solid non-mesh colliders
 * become part of the nearest body above them, while meshes, triggers and colliders without a body
 * get a collision object of their own. Components find their entry through a slot number, and the
 * matrices saved at each sync tell outside moves from the world's own writes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;

namespace PhysicsDetail {

// Position and rotation only: a btTransform has no scale, so scale goes into the shapes in
// CreateShape.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

}  // namespace PhysicsDetail

namespace {

// Limits the catch-up after a long frame; RunPhase drops the time that is left beyond it.
constexpr int MaxStepsPerFrame = 20;
constexpr float DefaultFriction = 0.6f;
constexpr int SolverIterations = 6;
// How long a body stays below its sleep threshold before it sleeps (Bullet's own is 2 s; game
// engines settle sooner, which keeps finished ragdolls out of the step).
constexpr float SleepDelay = 0.4f;

// The user pointer must have been stored as a Participant*, because a cast back from void* does
// not adjust for base classes. BuildCollider and BuildBody cast before they store it.
const Participant* ParticipantOf(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? static_cast<const Participant*>(object->getUserPointer()) : nullptr;
}

/// Layer bits first, then the rules of who meets whom: solid pairs need a dynamic body,
/// trigger pairs need some body, a body never meets its own triggers, ignored pairs never meet.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& impl_) : impl(impl_) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other: each one's group bits need a match in the other's
        // mask.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Participant* a = ParticipantOf(p0);
        const Participant* b = ParticipantOf(p1);
        // Objects without a participant have no motion or owner to judge, so the layer bits alone
        // decide.
        if (!a || !b) return true;
        // Keeps a body apart from the triggers and meshes attached to it, which are separate
        // objects with the same owner. Without an owner the test is skipped, or two plain static
        // colliders would count as one body's.
        if (a->owner && a->owner == b->owner) return false;
        if (a->trigger || b->trigger) {
            if (a->motion == Motion::Static && b->motion == Motion::Static) return false;
        } else if (a->motion != Motion::Dynamic && b->motion != Motion::Dynamic) {
            return false;
        }
        return !impl.IsIgnored(*a, *b);
    }

private:
    const PhysicsWorld::Impl& impl;
};

// Bullet scales velocity by (1 - damping)^dt, so 1 - exp(-drag) makes it decay by exp(-drag * dt).
// A drag of 1 gives a damping of about 0.632. The negated test also turns NaN into 0.
float DampingFromDrag(float drag) {
    if (!(drag > 0)) return 0;
    return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

// Counts the ancestors, 0 for a root. WriteBack sorts by it to write parents before children.
int Depth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Reuses the slot freed last, else grows the list. Entries are held by pointer, so their addresses
// stay the same when the vector grows, which child lists and user pointers rely on. A reused slot
// gets a fresh entry with nothing left from the former owner.
template <typename T>
int TakeSlot(std::vector<std::unique_ptr<T>>& slots, std::vector<int>& freeList) {
    if (!freeList.empty()) {
        int s = freeList.back();
        freeList.pop_back();
        slots[s] = std::make_unique<T>();
        return s;
    }
    slots.push_back(std::make_unique<T>());
    return static_cast<int>(slots.size()) - 1;
}

void LayerListener(GameObject& object, void* context) { static_cast<PhysicsWorld::Impl*>(context)->LayerChanged(object); }

}  // namespace

// ---- Impl: construction ------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, Runtime& runtime_) : owner(owner_), runtime(runtime_) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    // Two creators for one algorithm, as Bullet looks it up by the ordered pair of shape types;
    // the flag marks the swapped order.
    capsuleBox = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>(false);
    boxCapsule = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>(true);
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxCapsule.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to these parts, so they must outlive it; the destructor
    // resets the world explicitly.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    pairFilter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only, which is why PushTransforms updates
    // the bounds of what it moves.
    world->setForceUpdateAllAabbs(false);
    // Six solver iterations, the usual game-engine default (Bullet's is ten).
    world->getSolverInfo().m_numIterations = SolverIterations;
    gDeactivationTime = SleepDelay;  // a Bullet global: the same for every world
    queryObject.setCollisionShape(&querySphere);
    // Start from the present version, so the first Flush doesn't refresh filters for a matrix that
    // hasn't changed.
    matrixVersion = PhysicsLayers::MatrixVersion();
    GameObject::AddLayerListener(&LayerListener, this);
}

PhysicsWorld::Impl::~Impl() {
    // The listener holds a plain pointer to this object, so it must be gone before anything is
    // taken apart.
    GameObject::RemoveLayerListener(&LayerListener, this);
    // Constraints refer to bodies and go first. Both loops run backwards because removal shrinks
    // the array being walked.
    for (int i = world->getNumConstraints() - 1; i >= 0; --i) world->removeConstraint(world->getConstraint(i));
    auto& objects = world->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world->removeCollisionObject(objects[i]);
    // Components that outlive the world (none in a normal shutdown) forget it.
    for (auto& e : colliders)
        if (e && IsAlive(e->collider)) e->collider->world = nullptr, e->collider->slot = -1;
    for (auto& b : bodies)
        if (b && IsAlive(b->rb)) b->rb->world = nullptr, b->rb->slot = -1;
    // Users go before what they use: joints before bodies, and bodies before the colliders that
    // own their shapes.
    joints.clear();
    bodies.clear();
    colliders.clear();
    retiredShapes.clear();
    world.reset();
}

// ---- Impl: lookup --------------------------------------------------------------------------

PhysicsWorld::Impl::ColliderEntry* PhysicsWorld::Impl::Entry(const Collider& c) const {
    // A stale slot is not enough to reach an entry: the collider must belong to this world, the
    // slot must be in range, and the entry there must name this very collider. Removal sets the
    // slot to -1.
    if (c.world != &owner || c.slot < 0 || c.slot >= static_cast<int>(colliders.size())) return nullptr;
    ColliderEntry* e = colliders[c.slot].get();
    return e && e->collider == &c ? e : nullptr;
}

PhysicsWorld::Impl::BodyEntry* PhysicsWorld::Impl::Entry(const Rigidbody& rb) const {
    if (rb.world != &owner || rb.slot < 0 || rb.slot >= static_cast<int>(bodies.size())) return nullptr;
    BodyEntry* b = bodies[rb.slot].get();
    return b && b->rb == &rb ? b : nullptr;
}

// A collider is represented by its own object or by the rigid body it is part of. Before it is
// built, or when its shape came out empty, there is neither and the result is null.
btCollisionObject* PhysicsWorld::Impl::ObjectOf(ColliderEntry& e) const {
    if (e.object) return e.object.get();
    if (e.body && e.body->rigid) return e.body->rigid.get();
    return nullptr;
}

// ---- Impl: rebuilding ------------------------------------------------------------------------

void PhysicsWorld::Impl::Flush() {
    // Checked before the early return, because a change of the matrix doesn't set pending.
    if (matrixVersion != PhysicsLayers::MatrixVersion()) {
        matrixVersion = PhysicsLayers::MatrixVersion();
        RefreshFilters();
    }
    if (!pending) return;
    // Cleared before the work, so anything that sets it again on the way gets another pass at the
    // next Flush.
    pending = false;
    // The order matters, as each stage marks work for the next: a new attachment makes the shape
    // dirty, and a rebuilt shape makes its body dirty.
    for (auto& e : colliders)
        if (e && e->attachDirty) ResolveAttachment(*e);
    for (auto& e : colliders)
        if (e && e->shapeDirty) BuildCollider(*e);
    bool bodiesBuilt = false;
    for (auto& b : bodies)
        if (b && b->rebuild) BuildBody(*b), bodiesBuilt = true;
    // Only now are the old shapes free to go: until BuildBody replaced them, rigid bodies still
    // pointed at them.
    retiredShapes.clear();
    // Joints waiting for their bodies try again whenever bodies were built.
    for (auto& j : joints)
        if (j && (j->dirty || (bodiesBuilt && !j->constraint))) BuildJoint(*j);
}

void PhysicsWorld::Impl::ResolveAttachment(ColliderEntry& e) {
    e.attachDirty = false;
    Rigidbody* found = nullptr;
    // Searches from the collider's own object upwards, so the nearest body wins. A Rigidbody that
    // is not registered with this world is passed over, and the search goes on to its parent.
    for (GameObject* o = &e.collider->gameObject(); o && !found; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && Entry(*rb)) found = rb;
    // The same body and an intact shape need no rebuild. This keeps MarkSubtreeAttachDirty cheap
    // for colliders whose answer doesn't change.
    if (found == e.attached && !e.shapeDirty) return;
    DetachFromBody(e);
    RemoveStandalone(e);
    e.attached = found;
    e.shapeDirty = true;
}

// Takes the collider out of its body and marks the body for a rebuild. The shape is set aside and
// not destroyed, because the present rigid body or compound uses it until then.
void PhysicsWorld::Impl::DetachFromBody(ColliderEntry& e) {
    if (!e.body) return;
    std::erase(e.body->children, &e);
    e.body->rebuild = true;
    pending = true;
    if (e.shape) retiredShapes.push_back(std::move(e.shape));
    e.body = nullptr;
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderEntry& e) {
    if (!e.object) return;
    // Bullet must let go of the object before it is destroyed, as the world holds only a pointer
    // to it.
    world->removeCollisionObject(e.object.get());
    e.object.reset();
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::CreateShape(ColliderEntry& e, Vector3 scale) {
    constexpr float MinSize = 1e-4f;
    Collider::Shape s = e.collider->Describe();
    // Boxes, spheres and capsules have no handedness, so a mirrored object uses the size of its
    // scale.
    Vector3 a = glm::abs(scale);
    switch (s.kind) {
        case Collider::Shape::Kind::Box: {
            // Bullet takes half extents: a size of 2 with a scale of 3 gives 3. The minimum keeps
            // flat boxes from having no thickness.
            Vector3 half = glm::max(s.size * 0.5f * a, Vector3(MinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            float smallest = std::min({half.x, half.y, half.z});
            // Bullet's usual margin is 0.04, which is a fifth of 0.2. Thinner boxes keep that
            // proportion: a half extent of 0.1 gets 0.02.
            if (smallest < 0.2f) box->setMargin(smallest * 0.2f);
            return box;
        }
        case Collider::Shape::Kind::Sphere:
            // A sphere can't be stretched, so the largest axis scale counts.
            return std::make_unique<btSphereShape>(std::max(MinSize, s.radius * std::max({a.x, a.y, a.z})));
        case Collider::Shape::Kind::Capsule: {
            // The axis index picks the scale for the height, and the other two, found modulo 3,
            // give the radius its larger one. For direction 2 these are axes 0 and 1.
            int d = s.direction;
            float axisScale = a[d];
            float radial = std::max(a[(d + 1) % 3], a[(d + 2) % 3]);
            float r = std::max(MinSize, s.radius * radial);
            // The authored height includes both caps, Bullet's does not. Height 2 and radius 0.5
            // leave a cylinder of 1; with the radius scaled to 1 nothing is left and the capsule
            // becomes a sphere.
            float cylinder = std::max(0.0f, s.height * axisScale - 2 * r);
            if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case Collider::Shape::Kind::Mesh: {
            const auto& verts = *s.vertices;
            const auto& tris = *s.triangles;
            e.meshVertices.clear();
            e.meshIndices.clear();
            // Scale is baked into the vertices with its sign, so a mirrored object gets a mirrored
            // mesh.
            for (Vector3 v : verts) e.meshVertices.insert(e.meshVertices.end(), {v.x * scale.x, v.y * scale.y, v.z * scale.z});
            const int count = static_cast<int>(verts.size());
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                int t0 = tris[i], t1 = tris[i + 1], t2 = tris[i + 2];
                // SetMesh has this check too, but Visit hands the lists to a FieldVisitor without
                // it, and a bad index would make Bullet read outside the vertices.
                if (t0 < 0 || t1 < 0 || t2 < 0 || t0 >= count || t1 >= count || t2 >= count) continue;
                e.meshIndices.insert(e.meshIndices.end(), {t0, t1, t2});
            }
            if (e.meshIndices.empty()) return nullptr;
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(e.meshIndices.size() / 3);
            // Bullet reads these arrays in place. They live in the entry for that reason, and must
            // not change while the shape is in use.
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(e.meshIndices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = count;
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(e.meshVertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            e.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
            e.meshInterface->addIndexedMesh(part, PHY_INTEGER);
            return std::make_unique<btBvhTriangleMeshShape>(e.meshInterface.get(), true);
        }
    }
    return nullptr;
}

// Rebuilds one collider from nothing: takes it out of its body or the world, makes the shape, then
// either hands it to the attached body or adds a separate object. It needs an attachment that is
// already resolved, which Flush sees to by running ResolveAttachment first.
void PhysicsWorld::Impl::BuildCollider(ColliderEntry& e) {
    e.shapeDirty = false;
    DetachFromBody(e);
    RemoveStandalone(e);
    // The shape goes before the mesh interface it reads from.
    e.shape.reset();
    e.meshInterface.reset();

    Transform& t = e.collider->transform();
    Collider::Shape desc = e.collider->Describe();
    Vector3 scale = t.lossyScale();
    e.trigger = e.collider->isTrigger();
    e.layer = e.collider->gameObject().Layer();
    // The scale and matrix the shape was built with; PushTransforms compares against them to tell
    // a move from a change of scale.
    e.builtScale = scale;
    e.syncedMatrix = t.localToWorldMatrix();
    e.shape = CreateShape(e, scale);
    // A mesh with no usable triangle ends here without an object, so it neither collides nor shows
    // up in queries.
    if (!e.shape) return;
    bool isMesh = desc.kind == Collider::Shape::Kind::Mesh;
    e.localPose = btTransform::getIdentity();
    // The centre is scaled with its sign, so it moves to the other side on a mirrored object. Mesh
    // vertices already carry their place.
    if (!isMesh) e.localPose.setOrigin(ToBt(scale * desc.center));

    // Solid shapes join the body and get no object of their own. Flush builds bodies after all
    // dirty colliders, so several changed children cost one rebuild.
    if (e.attached && !e.trigger && !isMesh) {
        BodyEntry* b = Entry(*e.attached);
        e.body = b;
        b->children.push_back(&e);
        b->rebuild = true;
        return;
    }
    if (isMesh && e.attached && !e.attached->isKinematic())
        Log::Warning("MeshCollider '{}': a triangle mesh cannot move with a dynamic body; it stays static",
                     e.collider->gameObject().Name());
    e.isBody = false;
    // Shared with the body so that PairFilter keeps the two apart.
    e.owner = e.attached;
    // An attached trigger or mesh follows its body through the transform, so Bullet must treat it
    // as something that moves.
    e.motion = e.attached ? Motion::Kinematic : Motion::Static;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserPointer(static_cast<Participant*>(&e));
    e.object->setFriction(DefaultFriction);
    int flags = e.object->getCollisionFlags();
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.motion == Motion::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // An object moved from outside must not fall asleep, while a static one has no motion to
        // stay awake for.
        e.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        e.object->setActivationState(ISLAND_SLEEPING);
    }
    e.object->setCollisionFlags(flags);
    e.object->setWorldTransform(PoseOf(t) * e.localPose);
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    world->addCollisionObject(e.object.get(), static_cast<int>(1u << e.layer),
                              static_cast<int>(PhysicsLayers::CollisionMask(e.layer)));
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyEntry& b) {
    // The write order holds plain pointers to entries, so it is collected again before its next
    // use.
    writeOrderDirty = true;
    if (b.rigid && b.inWorld) world->removeRigidBody(b.rigid.get());
    b.inWorld = false;
}

// Makes a new rigid body from the component's settings and its attached colliders, carrying
// velocity and sleep over from the old one. Each child must already have its shape, so Flush runs
// this after BuildCollider.
void PhysicsWorld::Impl::BuildBody(BodyEntry& b) {
    b.rebuild = false;
    writeOrderDirty = true;
    // Constraints refer to the rigid body that is about to be destroyed. Flush tries joints
    // without a constraint again after bodies were built.
    RemoveJointsOf(b);
    Rigidbody& rb = *b.rb;
    // Velocities set before a rigid body existed count for the first build only; later the old
    // body's own values replace them.
    btVector3 linear = ToBt(rb.pendingVelocity), angular = ToBt(rb.pendingAngularVelocity);
    bool hadBody = b.rigid != nullptr;
    bool wasSleeping = false;
    if (hadBody) {
        linear = b.rigid->getLinearVelocity();
        angular = b.rigid->getAngularVelocity();
        wasSleeping = b.rigid->getActivationState() == ISLAND_SLEEPING;
    }
    rb.pendingVelocity = rb.pendingAngularVelocity = Vector3(0);
    RemoveBodyFromWorld(b);
    b.rigid.reset();
    b.compound.reset();

    // Child order follows registration and not the order in which rebuilds appended them, so the
    // same scene gives the same compound.
    std::sort(b.children.begin(), b.children.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->sequence < y->sequence; });
    Transform& t = rb.transform();
    const btTransform pose = PoseOf(t);
    const btTransform inverse = pose.inverse();

    std::vector<btTransform> locals;
    btVector3 weighted(0, 0, 0);
    btScalar totalWeight = 0;
    for (ColliderEntry* c : b.children) {
        // The collider's place as seen from the body: world pose of the collider, taken back
        // through the body's pose, then its own offset.
        btTransform local = inverse * PoseOf(c->collider->transform()) * c->localPose;
        locals.push_back(local);
        btVector3 lo, hi;
        c->shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        // Each child weighs as much as the volume of its bounding box. Volumes 1 at x = 0 and 3 at
        // x = 4 put the centre of mass at x = 3. The floor keeps the total above zero for very
        // thin shapes.
        btScalar w = std::max<btScalar>(ext.x() * ext.y() * ext.z(), 1e-9f);
        weighted += local.getOrigin() * w;
        totalWeight += w;
    }
    const btVector3 com = totalWeight > 0 ? weighted / totalWeight : btVector3(0, 0, 0);
    // Bullet puts the centre of mass at the body's origin, so this offset leads from the object's
    // pose to Bullet's. WriteBack applies its inverse.
    b.centre = btTransform(btQuaternion::getIdentity(), com);

    btCollisionShape* shape = nullptr;
    if (b.children.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else if (b.children.size() == 1) {
        // A lone collider: its own shape in a body frame turned with it, without a compound.
        b.centre = locals[0];
        shape = b.children[0]->shape.get();
    } else {
        // The flag turns on a bounding volume tree, used here from five children up.
        b.compound = std::make_unique<btCompoundShape>(b.children.size() > 4);
        for (size_t i = 0; i < b.children.size(); ++i) {
            btTransform child = locals[i];
            // Measured from the centre of mass, since that is now the origin.
            child.setOrigin(child.getOrigin() - com);
            b.compound->addChildShape(child, b.children[i]->shape.get());
        }
        shape = b.compound.get();
    }

    const bool kinematic = rb.isKinematic();
    b.isBody = true;
    b.trigger = false;
    b.owner = &rb;
    b.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    btScalar mass = kinematic ? 0 : std::max(rb.mass(), 1e-6f);  // authored values may be 0
    btVector3 inertia(0, 0, 0);
    // Bullet can't derive an inertia from the empty shape, so a body without colliders gets a
    // tenth of its mass per axis: mass 10 gives 1. Zero would stop it from turning.
    if (!kinematic) {
        if (b.children.size() == 1)
            b.children[0]->shape->calculateLocalInertia(mass, inertia);
        else if (!b.children.empty())
            b.compound->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose * b.centre;
    info.m_friction = DefaultFriction;
    info.m_linearDamping = DampingFromDrag(rb.drag());
    info.m_angularDamping = DampingFromDrag(rb.angularDrag());
    // The energy threshold as speeds: 0.005 (the default) gives 0.1 m/s and 0.1 rad/s.
    const float sleepSpeed = std::sqrt(2.0f * rb.sleepThreshold());
    info.m_linearSleepingThreshold = sleepSpeed;
    info.m_angularSleepingThreshold = sleepSpeed;
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(static_cast<Participant*>(&b));
    // Kinematic bodies sleep while they stand still; every push wakes them (and what they touch).
    // (Mass 0 marks a body static; a kinematic one must not be, or it would never wake.)
    if (kinematic)
        b.rigid->setCollisionFlags((b.rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
    // No gyroscopic forces (as in game engines); gravity unless switched off.
    b.rigid->setFlags(rb.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);

    uint32_t group = 0, mask = 0;
    // Bullet filters whole bodies, so the body takes the union of its children's layers and masks:
    // children on layers 8 and 9 give the group 0x300. A body without colliders uses its object's
    // layer.
    for (ColliderEntry* c : b.children) {
        group |= 1u << c->layer;
        mask |= PhysicsLayers::CollisionMask(c->layer);
    }
    if (b.children.empty()) {
        int layer = rb.gameObject().Layer();
        group = 1u << layer;
        mask = PhysicsLayers::CollisionMask(layer);
    }
    world->addRigidBody(b.rigid.get(), static_cast<int>(group), static_cast<int>(mask));
    if (!rb.useGravity()) b.rigid->setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
        b.rigid->setLinearVelocity(linear);
        b.rigid->setAngularVelocity(angular);
        // Done after the velocities, so that a rebuild doesn't wake a resting body.
        if (wasSleeping) b.rigid->setActivationState(ISLAND_SLEEPING);
    }
    b.inWorld = true;
    // All poses start equal and the previous one is marked as missing, so the body is not
    // interpolated from a place it had before the rebuild.
    b.currentPose = b.previousPose = b.stepStartPose = pose;
    b.havePreviousPose = false;
    // Makes the present transform count as known; PushTransforms would otherwise take it for a
    // move.
    b.writtenMatrix = t.localToWorldMatrix();
    b.depth = Depth(rb.gameObject());
}

// Adding or removing a body can change the nearest body for every collider below it, so they all
// look again at the next Flush.
void PhysicsWorld::Impl::MarkSubtreeAttachDirty(GameObject& root) {
    root.ForEachInHierarchy([this](GameObject& o) {
        for (auto& c : o.Components())
            if (auto* col = dynamic_cast<Collider*>(c.get()))
                if (ColliderEntry* e = Entry(*col)) e->attachDirty = true;
    });
    pending = true;
}

// ---- Impl: layer filters ---------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyFilter(btCollisionObject& object, uint32_t group, uint32_t mask) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // Unchanged filters return early, because a refresh makes Bullet throw away and find again all
    // pairs of the object.
    if (proxy->m_collisionFilterGroup == static_cast<int>(group) && proxy->m_collisionFilterMask == static_cast<int>(mask))
        return;
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    // Bullet builds a new proxy from the old one's filter values, so they must be written first.
    // Finding the pairs anew also asks PairFilter again.
    world->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::Impl::RefreshFilter(ColliderEntry& e) {
    // A collider inside a body has no proxy, so the body's union of layers is worked out again.
    if (e.body) return RefreshFilter(*e.body);
    if (e.object) ApplyFilter(*e.object, 1u << e.layer, PhysicsLayers::CollisionMask(e.layer));
}

void PhysicsWorld::Impl::RefreshFilter(BodyEntry& b) {
    if (!b.rigid || !b.inWorld) return;
    uint32_t group = 0, mask = 0;
    for (ColliderEntry* c : b.children) {
        group |= 1u << c->layer;
        mask |= PhysicsLayers::CollisionMask(c->layer);
    }
    if (b.children.empty()) {
        int layer = b.rb->gameObject().Layer();
        group = 1u << layer;
        mask = PhysicsLayers::CollisionMask(layer);
    }
    ApplyFilter(*b.rigid, group, mask);
}

void PhysicsWorld::Impl::RefreshFilters() {
    for (auto& e : colliders)
        if (e) RefreshFilter(*e);
    for (auto& b : bodies)
        if (b) RefreshFilter(*b);
}

// Swaps filters in place, so a change of layer costs no rebuild and leaves velocities and joints
// alone. The stored layer is updated first, because RefreshFilter reads it.
void PhysicsWorld::Impl::LayerChanged(GameObject& object) {
    for (auto& c : object.Components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get())) {
            if (ColliderEntry* e = Entry(*col)) {
                e->layer = object.Layer();
                RefreshFilter(*e);
            }
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
            if (BodyEntry* b = Entry(*rb)) RefreshFilter(*b);
        }
    }
}

// ---- Impl: stepping --------------------------------------------------------------------------

void PhysicsWorld::Impl::PushTransforms() {
    for (auto& ep : colliders) {
        ColliderEntry* e = ep.get();
        if (!e || !e->object) continue;
        Transform& t = *e->transform;
        const Matrix4& m = t.localToWorldMatrix();
        if (m == e->syncedMatrix) continue;
        // A new scale needs a new shape. The saved matrix is left as it is; BuildCollider stores
        // the new one in the Flush at the end.
        if (t.lossyScale() != e->builtScale) {
            e->shapeDirty = true;
            pending = true;
            continue;
        }
        e->syncedMatrix = m;
        e->object->setWorldTransform(PoseOf(t) * e->localPose);
        world->updateSingleAabb(e->object.get());
    }
    for (auto& bp : bodies) {
        BodyEntry* b = bp.get();
        if (!b || !b->rigid || !b->inWorld) continue;
        Transform& t = *b->transform;
        const Matrix4& m = t.localToWorldMatrix();
        // WriteBack saves the matrix it leaves behind, so only moves by others get past here. An
        // interpolated pose shown between steps is therefore not fed back into the simulation.
        if (m == b->writtenMatrix) continue;
        b->writtenMatrix = m;
        btTransform pose = PoseOf(t);
        btTransform bodyPose = pose * b->centre;
        b->currentPose = pose;
        b->rigid->setWorldTransform(bodyPose);
        if (b->motion == Motion::Dynamic) {
            // Moved by someone else: a teleport.
            b->rigid->setInterpolationWorldTransform(bodyPose);
            b->previousPose = pose;
            b->havePreviousPose = false;
            b->rigid->activate(true);
        } else {
            // The interpolation pose stays behind on purpose: Bullet derives a kinematic body's
            // velocity from the distance between the two, and that is what pushes and carries
            // others.
            b->rigid->activate(true);
            // Bodies hanging on a moving kinematic body must not sleep through its motion.
            for (JointEntry* j : b->joints)
                for (BodyEntry* other : {j->a, j->b})
                    if (other && other != b && other->rigid) other->rigid->activate(true);
        }
        world->updateSingleAabb(b->rigid.get());
    }
    // Builds what the scale check above marked, so the caller finds the shapes up to date.
    Flush();
}

void PhysicsWorld::Impl::RunMotors(float dt) {
    // A motor may add or remove motors while it runs, so the loop walks a copy and skips those
    // that have since left the live list.
    auto list = motors;
    for (KinematicCharacterMotor* m : list)
        if (std::find(motors.begin(), motors.end(), m) != motors.end() && IsAlive(m)) m->SimulateStep(dt);
}

// Has two uses. After each step it records the new pose and writes it to the transform; once per
// frame, with final set, it writes a pose between or beyond steps for bodies that interpolate,
// leaving the recorded poses alone.
void PhysicsWorld::Impl::WriteBack(bool final, float alpha) {
    if (writeOrderDirty) {
        writeOrderDirty = false;
        writeOrder.clear();
        for (auto& b : bodies)
            if (b && b->rigid && b->inWorld && b->motion == Motion::Dynamic) writeOrder.push_back(b.get());
        // Writing a parent moves its children, so parents come first and each child's own world
        // pose then has the last word. Registration order settles ties.
        std::sort(writeOrder.begin(), writeOrder.end(), [](const BodyEntry* x, const BodyEntry* y) {
            return x->depth != y->depth ? x->depth < y->depth : x->sequence < y->sequence;
        });
    }
    const std::vector<BodyEntry*>& order = writeOrder;
    for (BodyEntry* b : order) {
        btTransform pose;
        if (!final) {
            btTransform objectPose = b->rigid->getWorldTransform() * b->centre.inverse();
            b->previousPose = b->currentPose;
            b->havePreviousPose = true;
            b->currentPose = objectPose;
            // A sleeping body nobody has moved needs no write. If the matrix differs, the write
            // puts it back in its place.
            if (b->rigid->getActivationState() == ISLAND_SLEEPING && b->writtenMatrix == b->transform->localToWorldMatrix())
                continue;
            pose = objectPose;
        } else {
            if (b->rb->interpolation() == RigidbodyInterpolation::None || !b->havePreviousPose) continue;
            if (b->rigid->getActivationState() == ISLAND_SLEEPING && b->writtenMatrix == b->transform->localToWorldMatrix())
                continue;  // at rest where the last step left it
            if (b->rb->interpolation() == RigidbodyInterpolation::Interpolate) {
                // Shows the body up to one step late: alpha 0.25 is a quarter of the way from the
                // previous pose to the current one.
                pose.setOrigin(b->previousPose.getOrigin().lerp(b->currentPose.getOrigin(), alpha));
                pose.setRotation(b->previousPose.getRotation().slerp(b->currentPose.getRotation(), alpha));
            } else {
                // Guesses ahead from the last step: alpha 0.5, a step of 0.02 s and a speed of 10
                // put the body 0.1 further. The rotation stays as it was.
                float ahead = alpha * runtime.GetClock().fixedDeltaTime();
                pose = b->currentPose;
                pose.setOrigin(pose.getOrigin() + b->rigid->getLinearVelocity() * ahead);
            }
        }
        b->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    // Children were moved by their parents' writes: remember the final matrices afterwards.
    for (BodyEntry* b : order) b->writtenMatrix = b->transform->localToWorldMatrix();
}

// One fixed step. Transforms are pushed twice: before the motors, so they meet the world as it
// stands now, and after them, so the simulation sees where they moved things. Contacts are scanned
// last, when transforms hold the results.
void PhysicsWorld::Impl::StepOnce(float dt) {
    Flush();
    // Taken before the push, so it keeps the pose the last step ended with, even for bodies moved
    // since.
    for (auto& b : bodies)
        if (b && b->rigid) b->stepStartPose = b->currentPose;
    PushTransforms();
    RunMotors(dt);
    PushTransforms();
    stepping = true;
    // With 0 substeps Bullet advances once by exactly dt and keeps no time of its own; RunPhase
    // does the accounting.
    world->stepSimulation(dt, 0, dt);
    stepping = false;
    ++steps;
    WriteBack(false, 1);
    ScanContacts();
}

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl(std::make_unique<Impl>(*this, runtime)) {
    runtime.AddSystem(FramePhase::Physics, this);
}

// The runtime holds a plain pointer to this system and must drop it before the world goes.
PhysicsWorld::~PhysicsWorld() { impl->runtime.RemoveSystem(this); }

void PhysicsWorld::RunPhase(FramePhase phase, Runtime& runtime) {
    if (phase != FramePhase::Physics) return;
    const Clock& clock = runtime.GetClock();
    const double fixed = clock.fixedDeltaTime();
    const double dt = clock.deltaTime();
    // With time stopped nothing is simulated or written. The negated form also catches NaN.
    if (!(fixed > 0) || !(dt > 0)) return;
    impl->accumulator += dt;
    int steps = 0;
    // The tolerance stops rounding from putting a due step off to the next frame. With steps of
    // 0.02, a frame of 0.05 runs two and leaves 0.01, so alpha is 0.5.
    while (impl->accumulator + 1e-7 >= fixed && steps < MaxStepsPerFrame) {
        impl->StepOnce(static_cast<float>(fixed));
        impl->accumulator -= fixed;
        ++steps;
    }
    // The tolerance can leave slightly less than zero, and the step limit more than one step.
    // Clamping keeps alpha within 0..1 and gives up the backlog.
    impl->accumulator = std::clamp(impl->accumulator, 0.0, fixed);
    const float alpha = static_cast<float>(impl->accumulator / fixed);
    impl->WriteBack(true, alpha);
    auto motors = impl->motors;
    for (KinematicCharacterMotor* m : motors)
        if (IsAlive(m)) m->ApplyInterpolation(alpha);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) {
        Log::Warning("PhysicsWorld: step of {} seconds ignored", dt);
        return;
    }
    impl->StepOnce(dt);
}

// The first Flush builds colliders and bodies that are still waiting, so that the push has objects
// to move.
void PhysicsWorld::SyncTransforms() {
    impl->Flush();
    impl->PushTransforms();
}

uint64_t PhysicsWorld::StepCount() const { return impl->steps; }

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return *impl->world; }

Vector3 PhysicsWorld::gravity() const { return FromBt(impl->world->getGravity()); }

void PhysicsWorld::SetGravity(Vector3 value) {
    if (!IsFinite(value)) {
        Log::Warning("Physics: gravity ({}, {}, {}) is not finite", value.x, value.y, value.z);
        return;
    }
    impl->world->setGravity(ToBt(value));
    for (auto& b : impl->bodies)
        if (b && b->rigid && b->motion == Motion::Dynamic && b->rb->useGravity()) b->rigid->activate(true);
}

bool PhysicsWorld::queriesHitTriggers() const { return impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool value) { impl->queriesHitTriggers = value; }

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (impl->Entry(collider)) return;
    int slot = TakeSlot(impl->colliders, impl->freeColliders);
    ColliderEntry& e = *impl->colliders[slot];
    e.collider = &collider;
    e.transform = &collider.transform();
    e.ref = &collider;
    // Unlike a slot, a sequence number is not handed out again, so it can name a collider in the
    // ignored pairs and fix the build order.
    e.sequence = impl->nextSequence++;
    collider.world = this;
    collider.slot = slot;
    impl->pending = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderEntry* e = impl->Entry(collider);
    if (!e) return;
    impl->DetachFromBody(*e);
    impl->RemoveStandalone(*e);
    // Ignored pairs end with the registration; a collider added again gets a new number and starts
    // without any.
    std::erase_if(impl->ignoredPairs, [&](const Impl::PairKey& k) { return k.first == e->sequence || k.second == e->sequence; });
    int slot = collider.slot;
    collider.world = nullptr;
    collider.slot = -1;
    impl->pending = true;
    // Keep the entry's sequence for the exits, then free the slot.
    auto entry = std::move(impl->colliders[slot]);
    impl->freeColliders.push_back(slot);
    impl->DropPairsOf(*entry, true);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (ColliderEntry* e = impl->Entry(collider)) {
        e->shapeDirty = true;
        impl->pending = true;
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (impl->Entry(body)) return;
    int slot = TakeSlot(impl->bodies, impl->freeBodies);
    BodyEntry& b = *impl->bodies[slot];
    b.rb = &body;
    b.transform = &body.transform();
    b.sequence = impl->nextSequence++;
    b.rebuild = true;
    body.world = this;
    body.slot = slot;
    // Colliders already on this object or below it may now belong to this body. This also sets
    // pending for the new entry.
    impl->MarkSubtreeAttachDirty(body.gameObject());
}

// Frees the children before the entry goes, as they point to it. They are marked dirty and find
// another body or become standalone at the next Flush.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyEntry* b = impl->Entry(body);
    if (!b) return;
    impl->RemoveJointsOf(*b);
    for (ColliderEntry* c : b->children) {
        c->body = nullptr;
        c->attachDirty = true;
        c->shapeDirty = true;
        // The rigid body still uses the shape here and is destroyed further down, so the shape is
        // kept for the next Flush to release.
        if (c->shape) impl->retiredShapes.push_back(std::move(c->shape));
    }
    b->children.clear();
    impl->RemoveBodyFromWorld(*b);
    int slot = body.slot;
    // From here Entry no longer finds the body, so the search in ResolveAttachment passes over it
    // even while the component still exists.
    body.world = nullptr;
    body.slot = -1;
    impl->MarkSubtreeAttachDirty(body.gameObject());
    impl->bodies[slot].reset();
    impl->freeBodies.push_back(slot);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (BodyEntry* b = impl->Entry(body)) {
        b->rebuild = true;
        impl->pending = true;
    }
}

void PhysicsWorld::AddMotor(KinematicCharacterMotor& motor) {
    // A second entry would make the motor run twice per step.
    if (std::find(impl->motors.begin(), impl->motors.end(), &motor) == impl->motors.end())
        impl->motors.push_back(&motor);
}

void PhysicsWorld::RemoveMotor(KinematicCharacterMotor& motor) { std::erase(impl->motors, &motor); }

}  // namespace Engine
