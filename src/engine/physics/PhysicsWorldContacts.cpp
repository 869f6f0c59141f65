// Trigger and collision callbacks, and per-pair ignores.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Plain values copied out of a Bullet manifold point, so the collision messages built from them no
// longer need the manifold.
struct ContactSample {
    Vector3 point;
    Vector3 normal;  // toward the pair's first collider
    float separation;
    float impulse;
};

// One collider pair that has contact points in the current step, with the smaller sequence first.
// Samples are filled only for a pair about to report a new solid collision; otherwise they stay
// empty.
struct CurrentPair {
    std::pair<uint64_t, uint64_t> key;
    PhysicsWorld::Impl::ColliderEntry* first = nullptr;
    PhysicsWorld::Impl::ColliderEntry* second = nullptr;
    bool penetrating = false;
    std::vector<ContactSample> samples;
};

/// Calls `f` on every enabled component of the collider's object and, when the collider
/// belongs to a body on another object, of the body's object.
template <typename F>
void SendToSide(Collider& self, F&& f) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o) continue;
        // Callbacks may add, remove or destroy components, so they run over a copied list of
        // references. Each one is resolved and its enabled state read just before its call: a
        // component disabled by an earlier callback is skipped, and one added meanwhile is not
        // called.
        std::vector<Ref<Component>> list;
        list.reserve(o->Components().size());
        for (auto& c : o->Components()) list.emplace_back(c.get());
        for (auto& ref : list)
            if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) f(*c);
    }
}

// Tells a's side about b, then b's side about a. The colliders are checked again between callbacks
// because an earlier one may have destroyed either of them.
void SendTrigger(const Ref<Collider>& a, const Ref<Collider>& b, bool enter) {
    if (!a || !b) return;
    SendToSide(*a, [&](Component& c) {
        if (!b) return;
        enter ? c.OnTriggerEnter(*b) : c.OnTriggerExit(*b);
    });
    if (!a || !b) return;
    SendToSide(*b, [&](Component& c) {
        if (!a) return;
        enter ? c.OnTriggerEnter(*a) : c.OnTriggerExit(*a);
    });
}

/// The velocity at `point` before the step's contact impulse `impulse` acted on the object.
Vector3 VelocityBefore(const btCollisionObject* object, Vector3 point, Vector3 impulse) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return Vector3(0);
    Vector3 after = FromBt(body->getVelocityInLocalPoint(ToBt(point) - body->getCenterOfMassPosition()));
    // An impulse changes the linear velocity by impulse times inverse mass, so subtracting that
    // restores the incoming value. A body of mass 2 at rest after an upward impulse of 6 came in
    // at 0 - 6 * 0.5 = -3.
    return after - impulse * body->getInvMass();
}

// Builds the message as `self` sees it. Samples hold normals toward the pair's first collider, so
// sign is 1 when self is the first and -1 when it is the second; the normals and the summed
// impulse then point toward self.
Collision MakeCollision(PhysicsWorld::Impl& impl, PhysicsWorld::Impl::ColliderEntry& self,
                        PhysicsWorld::Impl::ColliderEntry& other, const std::vector<ContactSample>& samples,
                        float sign) {
    Collision c;
    c.collider = other.collider;
    c.rigidbody = other.collider->attachedRigidbody();
    Vector3 total(0);
    for (const ContactSample& s : samples) {
        ContactPoint p;
        p.point = s.point;
        p.normal = s.normal * sign;
        p.separation = s.separation;
        p.thisCollider = self.collider;
        p.otherCollider = other.collider;
        c.contacts.push_back(p);
        total += p.normal * s.impulse;
    }
    c.impulse = total;
    if (!samples.empty()) {
        Vector3 at = samples.front().point;
        // The solver pushed self by total and the other side by -total, so each velocity is
        // rewound with its own sign. For self falling at 3 onto a static floor this gives 0 - (-3)
        // = 3 upward.
        c.relativeVelocity = VelocityBefore(impl.ObjectOf(other), at, -total) - VelocityBefore(impl.ObjectOf(self), at, total);
    }
    return c;
}

}  // namespace

// Maps a Bullet object back to a collider through its user pointer, where isBody tells which entry
// type the pointer really is. For a body, childIndex picks the child; an index out of range, such
// as -1, falls back to the first child. Null means that there is no collider to report.
PhysicsWorld::Impl::ColliderEntry* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    auto* p = static_cast<Participant*>(object->getUserPointer());
    if (!p) return nullptr;
    if (!p->isBody) return static_cast<ColliderEntry*>(p);
    auto* b = static_cast<BodyEntry*>(p);
    if (b->children.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    return b->children.front();
}

// A body is one Bullet object for all its children, so two objects are ignored only if every
// pairing of their colliders is. With children 1 and 2 against collider 5, both {1,5} and {2,5}
// must be in the set; {1,5} alone returns false.
bool PhysicsWorld::Impl::IsIgnored(const Participant& a, const Participant& b) const {
    if (ignoredPairs.empty()) return false;
    auto sequences = [](const Participant& p) {
        std::vector<uint64_t> out;
        if (p.isBody)
            for (const ColliderEntry* e : static_cast<const BodyEntry&>(p).children) out.push_back(e->sequence);
        else
            out.push_back(static_cast<const ColliderEntry&>(p).sequence);
        return out;
    };
    std::vector<uint64_t> xs = sequences(a), ys = sequences(b);
    // Without this, an object with no colliders would skip the loops below and count as ignored.
    if (xs.empty() || ys.empty()) return false;
    for (uint64_t x : xs)
        for (uint64_t y : ys)
            if (!ignoredPairs.count(x < y ? PairKey{x, y} : PairKey{y, x})) return false;
    return true;
}

// Removes the overlap of two objects from the pair cache, with the dispatcher passed so that the
// pair's collision algorithm is released too. Both need a broadphase proxy; without one there is
// no pair to remove.
void PhysicsWorld::Impl::CleanPair(btCollisionObject* a, btCollisionObject* b) {
    if (!a || !b || !a->getBroadphaseHandle() || !b->getBroadphaseHandle()) return;
    world->getPairCache()->removeOverlappingPair(a->getBroadphaseHandle(), b->getBroadphaseHandle(), dispatcher.get());
}

// Works out which pairs began or ended in a step: collect contacts, sort and group them by pair,
// merge them with the previous `touching` list, store the new list, and only then send callbacks.
void PhysicsWorld::Impl::ScanContacts() {
    // The contacts of the step, grouped by collider pair in pair order.
    std::vector<ContactRef> refs = std::move(contactScratch);
    refs.clear();
    auto add = [&](ColliderEntry* a, ColliderEntry* b, const btPersistentManifold* m, int point, bool touches) {
        if (!a || !b || a == b) return;
        // Puts the smaller sequence first. For a = 7 and b = 3 the key is {3,7}, first is b and
        // swapped is true, which later flips the normal.
        const bool swap = a->sequence > b->sequence;
        refs.push_back({swap ? PairKey{b->sequence, a->sequence} : PairKey{a->sequence, b->sequence}, swap ? b : a,
                        swap ? a : b, m, point, swap, touches});
    };
    // Touching: overlapping, or pushed apart by the solver (which acts just before contact).
    auto touches = [](const btManifoldPoint& pt) { return pt.getDistance() < 0 || pt.getAppliedImpulse() > 0; };
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const bool compound = m->getBody0()->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ||
                              m->getBody1()->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
        if (!compound) {
            bool any = false;
            for (int j = 0; j < n && !any; ++j) any = touches(m->getContactPoint(j));
            // Without a compound, all points belong to the same two colliders, so one entry with
            // point -1 stands for the whole manifold.
            add(ColliderOf(m->getBody0(), -1), ColliderOf(m->getBody1(), -1), m, -1, any);
            continue;
        }
        // In a compound, each point may belong to a different child, so the points are assigned to
        // colliders one by one.
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            add(ColliderOf(m->getBody0(), pt.m_index0), ColliderOf(m->getBody1(), pt.m_index1), m, j, touches(pt));
        }
    }
    // Stable within a pair: the manifolds' own order.
    std::stable_sort(refs.begin(), refs.end(), [](const ContactRef& x, const ContactRef& y) { return x.key < y.key; });
    std::vector<CurrentPair> current;  // sorted by key
    for (size_t i = 0; i < refs.size();) {
        size_t end = i;
        CurrentPair pair;
        pair.key = refs[i].key;
        pair.first = refs[i].first;
        pair.second = refs[i].second;
        for (; end < refs.size() && refs[end].key == refs[i].key; ++end) pair.penetrating |= refs[end].touching;
        // Collecting points is needed only for a collision that starts now. IsTouching still reads
        // the previous step's list here, since `touching` is replaced further down.
        const bool wanted = pair.penetrating && !pair.first->trigger && !pair.second->trigger && !IsTouching(refs[i].key);
        for (size_t k = i; wanted && k < end; ++k) {
            const ContactRef& r = refs[k];
            // Point 2 gives the range 2 to 3, a single point; point -1 in a manifold of 4 gives 0
            // to 4.
            int from = r.point < 0 ? 0 : r.point, to = r.point < 0 ? r.manifold->getNumContacts() : r.point + 1;
            for (int j = from; j < to; ++j) {
                const btManifoldPoint& pt = r.manifold->getContactPoint(j);
                Vector3 normal = FromBt(pt.m_normalWorldOnB) * (r.swapped ? -1.0f : 1.0f);  // toward the first
                Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                pair.samples.push_back({point, normal, pt.getDistance(), pt.getAppliedImpulse()});
            }
        }
        current.push_back(std::move(pair));
        i = end;
    }
    contactScratch = std::move(refs);

    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits, enters;
    struct Hit {
        Ref<Collider> a, b;
        Collision forA, forB;
    };
    std::vector<Hit> hits;

    // Pairs of two sleeping (or static) objects are not tested again: they still touch.
    auto stillTouching = [this](const PairRecord& r) {
        ColliderEntry* a = r.a ? Entry(*r.a) : nullptr;
        ColliderEntry* b = r.b ? Entry(*r.b) : nullptr;
        btCollisionObject* oa = a ? ObjectOf(*a) : nullptr;
        btCollisionObject* ob = b ? ObjectOf(*b) : nullptr;
        // A pair without contacts is kept only if both objects are inactive and their bounds still
        // overlap in the pair cache. If either is active, missing contacts mean real separation.
        return oa && ob && !oa->isActive() && !ob->isActive() && oa->getBroadphaseHandle() && ob->getBroadphaseHandle() &&
               world->getPairCache()->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle());
    };
    std::vector<std::pair<PairKey, PairRecord>> next;
    next.reserve(touching.size() + 8);
    // Records a new pair and queues its event. One trigger is enough to make it a trigger pair;
    // otherwise a message is prepared for each side, with opposite signs.
    auto begin = [&](const CurrentPair& pair) {
        PairRecord record{pair.first->collider, pair.second->collider, pair.first->trigger || pair.second->trigger};
        next.emplace_back(pair.key, record);
        if (record.trigger)
            enters.emplace_back(record.a, record.b);
        else
            hits.push_back({record.a, record.b, MakeCollision(*this, *pair.first, *pair.second, pair.samples, 1.0f),
                            MakeCollision(*this, *pair.second, *pair.first, pair.samples, -1.0f)});
    };
    // Merge last step's touching pairs with this step's contacts, both in key order.
    size_t oi = 0, ci = 0;
    // With old keys {1,2}, {1,5} and current keys {1,5}, {2,3}, the passes are old only, both, new
    // only. Entries are appended in key order, which keeps `next` sorted for the binary search in
    // IsTouching.
    while (oi < touching.size() || ci < current.size()) {
        const bool oldOnly = ci == current.size() || (oi < touching.size() && touching[oi].first < current[ci].key);
        const bool newOnly = !oldOnly && (oi == touching.size() || current[ci].key < touching[oi].first);
        if (oldOnly) {
            const auto& entry = touching[oi++];
            if (stillTouching(entry.second))
                next.push_back(entry);
            else if (entry.second.trigger)
                exits.emplace_back(entry.second.a, entry.second.b);
            continue;
        }
        if (newOnly) {
            const CurrentPair& pair = current[ci++];
            // A pair whose points are merely close is not recorded, so it can still begin in a
            // later step.
            if (pair.penetrating) begin(pair);
            continue;
        }
        const auto& entry = touching[oi++];
        const CurrentPair& pair = current[ci++];
        // A known pair continues while it has any contact point, even a slightly separated one.
        // Starting needs real touching, so a small gap between steps does not cause a second
        // enter.
        if ((pair.first->trigger || pair.second->trigger) == entry.second.trigger) {
            next.push_back(entry);
            continue;
        }
        // A collider switched between trigger and solid: the old kind of contact ends.
        if (entry.second.trigger) exits.emplace_back(entry.second.a, entry.second.b);
        if (pair.penetrating) begin(pair);
    }
    // Must come before the callbacks: they may call back into the world, and DropPairsOf edits
    // this list.
    touching = std::move(next);

    for (auto& [a, b] : exits) SendTrigger(a, b, false);
    for (auto& [a, b] : enters) SendTrigger(a, b, true);
    // Both references are tested before each side, since the trigger callbacks or the first side
    // may have destroyed a collider.
    for (Hit& h : hits) {
        if (h.a && h.b) SendToSide(*h.a, [&](Component& c) { c.OnCollisionEnter(h.forA); });
        if (h.a && h.b) SendToSide(*h.b, [&](Component& c) { c.OnCollisionEnter(h.forB); });
    }
}

// Forgets the pairs of one collider. They are erased before any exit is sent, so callbacks find
// the list already updated, and erasing keeps the rest in key order. Only trigger pairs produce an
// exit.
void PhysicsWorld::Impl::DropPairsOf(ColliderEntry& e, bool sendExits) {
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits;
    std::erase_if(touching, [&](const auto& t) {
        if (t.first.first != e.sequence && t.first.second != e.sequence) return false;
        if (t.second.trigger) exits.emplace_back(t.second.a, t.second.b);
        return true;
    });
    if (sendExits)
        for (auto& [a, b] : exits) SendTrigger(a, b, false);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // Pending rebuilds are applied first, so that the entries and their Bullet objects are
    // current.
    impl->Flush();
    Impl::ColliderEntry* ea = impl->Entry(a);
    Impl::ColliderEntry* eb = impl->Entry(b);
    if (!ea || !eb || ea == eb) {
        Log::Warning("Physics.IgnoreCollision: both colliders must be enabled, active and different");
        return;
    }
    Impl::PairKey key = ea->sequence < eb->sequence ? Impl::PairKey{ea->sequence, eb->sequence}
                                                    : Impl::PairKey{eb->sequence, ea->sequence};
    // Stops when the set already holds the wanted state: insert reports a duplicate, or erase
    // removes nothing.
    if (ignore ? !impl->ignoredPairs.insert(key).second : !impl->ignoredPairs.erase(key)) return;
    btCollisionObject* oa = impl->ObjectOf(*ea);
    btCollisionObject* ob = impl->ObjectOf(*eb);
    // Ignoring drops the existing overlap at once. Undoing it refreshes one object's proxy, which
    // makes the broadphase look for its overlaps again; otherwise two objects already overlapping
    // might not be paired.
    if (ignore)
        impl->CleanPair(oa, ob);
    else if (oa && oa->getBroadphaseHandle())
        impl->world->refreshBroadphaseProxy(oa);
}

// Looks up the ordered key without flushing. A collider that has no entry gives false.
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    Impl::ColliderEntry* ea = impl->Entry(a);
    Impl::ColliderEntry* eb = impl->Entry(b);
    if (!ea || !eb) return false;
    uint64_t x = ea->sequence, y = eb->sequence;
    return impl->ignoredPairs.count(x < y ? Impl::PairKey{x, y} : Impl::PairKey{y, x}) > 0;
}

}  // namespace Engine
