/*
 * Keeps a Bullet world in step with the objects' transforms and turns Bullet's contacts into
 * volume and collision calls. Add builds an Entry for a collider and stores it in a slot; the
 * slot's index is the collider's handle, and a generation number tells a refilled slot from its
 * earlier use. Step reads the transforms, simulates, writes dynamic bodies back, then compares
 * this step's sorted pairs with the last step's and sends the differences. Handlers may remove
 * colliders while these calls run, so events carry slots and generations, not pointers. Remove
 * sends the exits before it empties the slot.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using Entry = PhysicsWorld::Impl::Entry;

namespace {

// Solid pairs closer than this count as touching (Bullet keeps contacts a little apart).
constexpr float kTouching = 0.01f;

// By Bullet's default filter two objects pair up only when each one's mask holds the other's
// group, so a change here has to be made on both sides: kStaticTrigger lists kKinematic and
// kKinematic lists kStaticTrigger. No still group lists another still group, which keeps such
// pairs out of the broad phase.
int MaskOf(int g) {
    using namespace group;
    switch (g) {
        case kStaticSolid: return kDynamic | kMovingTrigger;
        case kStaticTrigger: return kDynamic | kKinematic | kController | kMovingTrigger;
        case kKinematic: return kDynamic | kStaticTrigger | kMovingTrigger;
        case kController: return kDynamic | kStaticTrigger | kMovingTrigger;
        default: return kAll;
    }
}

// A live body or controller at any level up to the root is enough, so a collider on a child of a
// body counts as moving although it gets no body of its own.
bool MovedByPhysics(const Object& o) {
    for (const Object* p = &o; p; p = p->Parent()) {
        if (auto* b = p->Get<RigidBody>(); b && b->Live()) return true;
        if (auto* c = p->Get<CharacterController>(); c && c->Live()) return true;
    }
    return false;
}

// Bullet's narrow phase for each pair the broad phase holds, but for a trigger sphere against a
// terrain, which only needs to know whether they overlap.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Entry* a = PhysicsWorld::Impl::Of(o0);
    const Entry* b = PhysicsWorld::Impl::Of(o1);
    if (a && b) {
        const Entry* ground = a->kind == ColliderShape::Terrain ? a : b->kind == ColliderShape::Terrain ? b : nullptr;
        const Entry* other = ground == a ? b : a;
        // A solid sphere goes on to Bullet, since it needs real contact points to be pushed out of
        // the ground. This path makes no manifold; its result reaches Step through groundTouches.
        if (ground && other->kind == ColliderShape::Sphere && other->trigger) {
            static_cast<PhysicsWorld::Impl::Dispatcher&>(d).impl->SphereOnGround(*other, *ground,
                                                                                 d.needsCollision(o0, o1));
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

}  // namespace

RigidBody* RaycastHit::Body() const { return collider ? collider->AttachedRigidBody() : nullptr; }

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    // Bullet then refreshes the bounds of active objects only. A still collider that is moved gets
    // new bounds from Sync.
    dynamics.setForceUpdateAllAabbs(false);
    // Pairs of the colliders moved in a step are found in one pass of their tree against the
    // still ones, not one pass for each collider as it moves.
    broadphase.m_deferedcollide = true;
    dispatcher.setNearCallback(NearCallback);
    queryObject.setCollisionShape(&querySphere);
    slots.reserve(512);
    pairs.reserve(256);
    current.reserve(256);
    events.reserve(64);
}

// The Bullet world keeps plain pointers to these objects, so they leave it before the slots free
// them. No exit calls go out here.
PhysicsWorld::Impl::~Impl() {
    for (auto& e : slots)
        if (e) dynamics.removeCollisionObject(e->object.get());
}


// Bullet starts with a gravity of its own, so the default in mGravity has to be handed over once;
// SetGravity keeps the two equal afterwards.
PhysicsWorld::PhysicsWorld(World& world) : mImpl(std::make_unique<Impl>(world)) {
    mImpl->dynamics.setGravity(ToBt(mGravity));
}

// Defined here because the header only declares Impl, and unique_ptr needs the whole type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
    mGravity = gravity;
    mImpl->dynamics.setGravity(ToBt(gravity));
}

// slots.size() would also count emptied slots that wait for reuse.
int PhysicsWorld::ColliderCount() const { return mImpl->count; }

// Does nothing for a collider that already has a slot, is not live or sits on a hidden object. If
// the shape can't be built, the collider stays without a handle and only the log tells.
void PhysicsWorld::Add(Collider& c) {
    Impl& w = *mImpl;
    if (c.handle >= 0 || !c.Live() || !c.GetObject().Shown()) return;
    auto e = std::make_unique<Entry>();
    e->collider = &c;
    e->kind = c.Shape();
    e->trigger = c.isTrigger && e->kind != ColliderShape::Controller;
    std::string error;
    if (!BuildShape(*e, error)) {
        Log("physics: " + error);
        return;
    }
    Object& o = c.GetObject();
    RigidBody* body = o.Get<RigidBody>();
    // A body belongs to one entry. The first collider added takes it; a second one on the same
    // object finds body->handle set and joins as a kinematic shape that follows the object,
    // because MovedByPhysics still finds the body.
    if (body && (!body->Live() || body->handle >= 0 || e->kind == ColliderShape::Controller)) body = nullptr;
    e->moving = body || MovedByPhysics(o);

    const bool concave = e->kind == ColliderShape::Terrain || e->kind == ColliderShape::Mesh;
    int flags = 0;
    if (e->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body) {
        // Bullet can't simulate terrains and triangle meshes as dynamic shapes, so a body on one
        // is kinematic whatever isKinematic says.
        const bool kinematic = body->isKinematic || concave;
        // Bullet reads mass 0 as immovable, so a dynamic body set to 0 gets 0.0001 instead.
        const float mass = kinematic ? 0.0f : std::max(body->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) e->shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e->shape.get(), inertia);
        info.m_friction = c.friction;
        info.m_restitution = c.bounciness;
        info.m_linearDamping = Clamp01(body->drag);
        info.m_angularDamping = Clamp01(body->angularDrag);
        auto rb = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet skips a pair whose two sides both sleep. An object moved from outside must
            // stay awake, or its contacts with sleeping bodies would go unnoticed.
            rb->setActivationState(DISABLE_DEACTIVATION);
        }
        if (!body->useGravity) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (body->continuous && !concave) {
            btVector3 lo, hi;
            e->shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 extent = hi - lo;
            const float smallest = float(std::min({extent.x(), extent.y(), extent.z()}));
            // With a smallest side of 0.4, Bullet sweeps the body once a step moves it more than
            // 0.2, using a sphere of radius 0.16 that fits inside the shape.
            rb->setCcdMotionThreshold(smallest * 0.5f);
            rb->setCcdSweptSphereRadius(smallest * 0.4f);
        }
        e->body = body;
        e->dynamic = !kinematic;
        e->group = e->trigger ? group::kMovingTrigger : kinematic ? group::kKinematic : group::kDynamic;
        e->object = std::move(rb);
    } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e->shape.get());
        obj->setFriction(c.friction);
        obj->setRestitution(c.bounciness);
        if (e->kind == ColliderShape::Controller) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            obj->setActivationState(DISABLE_DEACTIVATION);
            e->group = group::kController;
        } else if (e->moving) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            obj->setActivationState(DISABLE_DEACTIVATION);
            e->group = e->trigger ? group::kMovingTrigger : group::kKinematic;
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            // Still colliders never wake anything by themselves.
            obj->setActivationState(ISLAND_SLEEPING);
            e->group = e->trigger ? group::kStaticTrigger : group::kStaticSolid;
        }
        e->object = std::move(obj);
    }
    e->object->setCollisionFlags(e->object->getCollisionFlags() | flags);
    // The callbacks get from a Bullet object back to its entry through this pointer. It stays
    // valid when slots grows, because the entry lives on the heap.
    e->object->setUserPointer(e.get());

    int slot;
    if (!w.freeSlots.empty()) {
        slot = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        slot = int(w.slots.size());
        w.slots.emplace_back();
    }
    // A pair noted for the slot's earlier collider no longer resolves under the new generation.
    // The serial records the joining order, which slot numbers lose once slots are reused.
    e->generation = w.nextGeneration++;
    e->serial = w.nextSerial++;
    Entry& ref = *e;
    w.slots[std::size_t(slot)] = std::move(e);
    c.handle = slot;
    if (ref.body) ref.body->handle = slot;
    if (ref.kind == ColliderShape::Terrain) w.terrains.push_back(slot);
    ++w.count;

    // Forced, since there is no last transform to compare with yet. It comes before the object
    // joins, so that Bullet computes the first bounds from the right place.
    w.Sync(ref, true);
    // Only an entry with a body holds a btRigidBody, so ref.body is set in this branch.
    if (auto* rb = btRigidBody::upcast(ref.object.get())) {
        w.dynamics.addRigidBody(rb, ref.group, MaskOf(ref.group));
        if (!ref.body->useGravity) rb->setGravity(btVector3(0, 0, 0));
    } else {
        w.dynamics.addCollisionObject(ref.object.get(), ref.group, MaskOf(ref.group));
    }
}

void PhysicsWorld::Remove(Collider& c) {
    Impl& w = *mImpl;
    Entry* e = w.Get(c.handle);
    if (!e) return;
    const int slot = c.handle;
    if (auto* rb = btRigidBody::upcast(e->object.get())) w.dynamics.removeRigidBody(rb);
    else w.dynamics.removeCollisionObject(e->object.get());
    if (e->body) {
        // Frees the body for another collider. Step no longer refreshes the velocity copy, so it
        // goes back to zero.
        e->body->handle = -1;
        e->body->velocity = {};
    }
    if (e->kind == ColliderShape::Terrain) std::erase(w.terrains, slot);
    // Cleared before any exit call, so handlers already see this collider as gone.
    c.handle = -1;
    --w.count;
    // The entry stays in its slot until the exits are out: the other sides get this collider.
    w.EndPairs(slot);
    // Looked up by index again, as a handler may have grown slots. The slot is offered for reuse
    // only now; offered earlier, an Add from a handler could have taken it while its old pairs
    // were still being ended.
    w.slots[std::size_t(slot)].reset();
    w.freeSlots.push_back(slot);
}

// Goes down through the children because MovedByPhysics looks up through the parents: a body that
// comes or goes here changes how their colliders join. Touching volume pairs get exit calls now
// and enter again at the next step.
void PhysicsWorld::Rebuild(Object& object) {
    auto rebuild = [this](auto& self, Object& o) -> void {
        // Remove runs exit handlers that may change this list, so it is walked by index.
        for (std::size_t i = 0; i < o.Components().size(); ++i)
            if (auto* c = dynamic_cast<Collider*>(o.Components()[i].get()); c && c->handle >= 0) {
                Remove(*c);
                Add(*c);
            }
        for (std::size_t i = 0; i < o.Children().size(); ++i) self(self, *o.Children()[i]);
    };
    rebuild(rebuild, object);
}

// Takes the pairs out first and calls handlers afterwards, since a handler may remove another
// collider and come back here. Solid pairs go silently, as OnCollision has no counterpart for the
// end. Erasing keeps the rest sorted, which Step and SphereOnGround rely on.
void PhysicsWorld::Impl::EndPairs(int handle) {
    std::vector<Pair> ended;
    std::erase_if(pairs, [&](const Pair& p) {
        if (p.a != handle && p.b != handle) return false;
        if (p.trigger) ended.push_back(p);
        return true;
    });
    // The slot is still filled (the caller empties it afterwards), so both sides resolve.
    for (const Pair& p : ended) {
        Entry* a = Get(p.a, p.genA);
        Entry* b = Get(p.b, p.genB);
        if (!a || !b) continue;
        Collider& ca = *a->collider;
        Collider& cb = *b->collider;
        Send(*a, EventKind::Exit, cb);
        // The handler may have removed the other side.
        if (Get(p.b, p.genB)) Send(*b, EventKind::Exit, ca);
    }
}

void PhysicsWorld::Impl::SphereOnGround(const Entry& sphere, const Entry& ground, bool awake) {
    int sa = sphere.collider->handle, sb = ground.collider->handle;
    std::uint32_t ga = sphere.generation, gb = ground.generation;
    // Pairs hold the lower slot first, as in Step: a sphere in slot 7 over a terrain in slot 3
    // becomes (3, 7), and the generations swap along.
    if (sa > sb) {
        std::swap(sa, sb);
        std::swap(ga, gb);
    }
    const Pair p{sa, sb, ga, gb, true};
    bool touching;
    if (awake) {
        touching = SphereTouchesTerrain(ground, ShapeCenter(sphere), sphere.radius);
    } else {
        // A pair that sleeps keeps what it had, as Bullet keeps a sleeping pair's contacts.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), p);
        // pairs still holds the last step's sorted list here, because Step replaces it only after
        // the simulation.
        touching = it != pairs.end() && *it == p;
    }
    if (touching) groundTouches.push_back(p);
}

void PhysicsWorld::Impl::Send(Entry& to, EventKind kind, Collider& other) {
    // Fetched before the loop, and `to` is not used again: a handler may remove the collider,
    // which frees the entry.
    Object& o = to.collider->GetObject();
    if (!o.Shown()) return;
    // Index loop: a hook may add components.
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (!c->Live()) continue;
        switch (kind) {
            case EventKind::Enter: c->OnVolumeEnter(other); break;
            case EventKind::Exit: c->OnVolumeExit(other); break;
            case EventKind::Collision: c->OnCollision(other); break;
        }
        if (!o.Shown()) return;
    }
}

bool PhysicsWorld::Impl::Query(const Entry& e, std::uint32_t layerMask, QueryTriggers triggers,
                               bool hitTriggers) const {
    const int layer = e.collider->GetObject().layer;
    // A layer outside 0..31 is never reported; the range test also keeps the shift defined.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return false;
    if (!e.trigger) return true;
    if (triggers == QueryTriggers::UseGlobal) return hitTriggers;
    return triggers == QueryTriggers::Collide;
}

Vec3 ShapeCenter(const Entry& e) { return FromBt(e.object->getWorldTransform().getOrigin()); }

void PhysicsWorld::Impl::Sync(Entry& e, bool force) {
    Object& o = e.collider->GetObject();
    const Vec3 p = o.Position();
    const Quat r = o.Rotation();
    // Step stores what it wrote to the object, so a body's own motion is not mistaken here for a
    // move by hand.
    if (!force && p == e.lastPosition && r == e.lastRotation) return;
    e.lastPosition = p;
    e.lastRotation = r;
    btTransform t;
    // A controller's capsule stays upright. With offset (0, 1, 0) and the object at (5, 0, 0)
    // turned half round about x, the capsule's centre is (5, 1, 0), while any other shape's is (5,
    // -1, 0).
    if (e.kind == ColliderShape::Controller) {
        t.setIdentity();
        t.setOrigin(ToBt(p + e.offset));
    } else {
        t.setRotation(ToBt(r));
        t.setOrigin(ToBt(p + r * e.offset));
    }
    e.object->setWorldTransform(t);
    if (auto* rb = btRigidBody::upcast(e.object.get())) {
        // A body placed by hand (or joining) starts from there, at rest relative to the move.
        if (e.dynamic || force) rb->setInterpolationWorldTransform(t);
        if (e.dynamic) rb->activate(true);
    }
    if (e.object->getBroadphaseHandle()) dynamics.updateSingleAabb(e.object.get());
}

void PhysicsWorld::SyncTransforms() {
    for (auto& e : mImpl->slots)
        if (e) mImpl->Sync(*e, false);
}

void PhysicsWorld::Step(double seconds) {
    Impl& w = *mImpl;
    SyncTransforms();
    // Has to be emptied before the simulation, which fills it through NearCallback.
    w.groundTouches.clear();
    // With 0 substeps Bullet takes exactly one step of the given length and carries no time over.
    w.dynamics.stepSimulation(btScalar(seconds), 0);

    // Bodies write where the step took them.
    for (auto& e : w.slots) {
        if (!e || !e->body) continue;
        auto* rb = btRigidBody::upcast(e->object.get());
        e->body->velocity = FromBt(rb->getLinearVelocity());
        if (!e->dynamic || !rb->isActive()) continue;
        const btTransform& t = rb->getWorldTransform();
        const Quat r = FromBt(t.getRotation()).Normalized();
        Object& o = e->collider->GetObject();
        o.SetRotation(r);
        // Undoes the offset that Sync added: a centre at (0, 3, 0) with offset (0, 1, 0) and no
        // turn puts the object at (0, 2, 0).
        o.SetPosition(FromBt(t.getOrigin()) - r * e->offset);
        // Read back rather than copied from the values above: the next Sync compares exactly, and
        // a rounding difference would wake the body as if moved by hand.
        e->lastPosition = o.Position();
        e->lastRotation = o.Rotation();
    }

    // The pairs that touch now, against those of the last step.
    w.current.clear();
    const int manifolds = w.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        Entry* a = Impl::Of(m->getBody0());
        Entry* b = Impl::Of(m->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->trigger || b->trigger;
        if (!trigger && !a->dynamic && !b->dynamic) continue;
        // A gap of 0.005 is a touch between two solids but not yet an overlap with a trigger.
        const float limit = trigger ? 0.0f : kTouching;
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= limit;
        if (!touching) continue;
        int sa = a->collider->handle, sb = b->collider->handle;
        if (sa > sb) {
            std::swap(sa, sb);
            std::swap(a, b);
        }
        w.current.push_back({sa, sb, a->generation, b->generation, trigger});
    }
    w.current.insert(w.current.end(), w.groundTouches.begin(), w.groundTouches.end());
    std::sort(w.current.begin(), w.current.end());
    // A pair listed twice would be reported twice.
    w.current.erase(std::unique(w.current.begin(), w.current.end()), w.current.end());

    w.events.clear();
    auto prev = w.pairs.begin();
    auto now = w.current.begin();
    // Walks both sorted lists side by side. With (1, 4), (2, 5) before and (2, 5), (3, 6) now, the
    // first pair ended, the second goes on without a call and the third began.
    while (prev != w.pairs.end() || now != w.current.end()) {
        if (now == w.current.end() || (prev != w.pairs.end() && *prev < *now)) {
            if (prev->trigger) w.events.push_back({*prev, Impl::EventKind::Exit});
            ++prev;
        } else if (prev == w.pairs.end() || *now < *prev) {
            w.events.push_back({*now, now->trigger ? Impl::EventKind::Enter : Impl::EventKind::Collision});
            ++now;
        } else {
            if (!(*prev == *now)) {
                // The same slots, filled again since: the old pair ended, a new one began.
                if (prev->trigger) w.events.push_back({*prev, Impl::EventKind::Exit});
                w.events.push_back({*now, now->trigger ? Impl::EventKind::Enter : Impl::EventKind::Collision});
            }
            ++prev;
            ++now;
        }
    }
    // Done before the handlers run, so that a Remove from one of them ends pairs in the new list.
    w.pairs.swap(w.current);

    // Hooks may remove colliders (and so end pairs) as they run: look both sides up each time.
    for (std::size_t i = 0; i < w.events.size(); ++i) {
        const Impl::Event ev = w.events[i];
        Entry* a = w.Get(ev.pair.a, ev.pair.genA);
        Entry* b = w.Get(ev.pair.b, ev.pair.genB);
        if (!a || !b) continue;
        Collider& ca = *a->collider;
        Collider& cb = *b->collider;
        w.Send(*a, ev.kind, cb);
        // The first call may have freed either entry, so b is fetched again, and the second call
        // is dropped when one side is gone.
        if (w.Get(ev.pair.a, ev.pair.genA) && (b = w.Get(ev.pair.b, ev.pair.genB))) w.Send(*b, ev.kind, ca);
    }
}

}  // namespace engine
