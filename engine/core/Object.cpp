/*
 * Keeps an object's place in the tree, its effective shown state, its transform maths and its
 * components' switch-on and switch-off calls. SetShown and SetParent both end in Refresh, which
 * works out mShown from the object's own flag and its parent's state, calls Activate or Deactivate
 * on a change, and passes the result down to the children. World positions and rotations are not
 * stored but computed through the parent chain on each call.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"

namespace engine {

namespace {
std::uint64_t gNextObjectId = 1;
}

Object::Object(World& world, std::string n)
    : name(std::move(n)), mWorld(&world), mId(gNextObjectId++), mSlot(HandleTable::Acquire(this)) {}
Object::~Object() { HandleTable::Release(mSlot); }

void Object::SetShown(bool shown) {
    if (mShownSelf == shown) return;
    mShownSelf = shown;
    Refresh(mParent ? mParent->mShown : true);
}

void Object::Refresh(bool parentShown) {
    // A staged object stays hidden whatever its flags, so its components' hooks wait until World
    // sets mInWorld and refreshes it.
    bool now = mShownSelf && parentShown && mInWorld && !mRemoved;
    // Children depend on this object only through mShown, so an unchanged value can end the walk
    // here.
    if (now == mShown) return;
    mShown = now;
    if (now) Activate();
    else Deactivate();
    // A hook above may have changed our state again; children follow what holds now.
    for (std::size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->Refresh(mShown);
}

void Object::Activate() {
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        Component& c = *mComponents[i];
        // A hook of an earlier component may have hidden the object; the rest then wait until it
        // is shown again.
        if (!mShown) return;
        if (!c.mCreated) {
            // Set before the call, so that a hook which hides and shows the object does not create
            // the component twice.
            c.mCreated = true;
            c.OnCreate();
        }
        if (mShown && c.mEnabled && !c.mLive && !c.mRemoved) {
            c.mLive = true;
            c.OnEnabled();
        }
    }
}

void Object::Deactivate() {
    for (auto& c : mComponents) {
        // Sequences end when their object is hidden.
        for (auto& r : c->mSequences) r.stopped = true;
        if (c->mLive) {
            c->mLive = false;
            c->OnDisabled();
        }
    }
}

Object* Object::Child(std::string_view childName) const {
    for (auto* c : mChildren)
        if (c->name == childName) return c;
    return nullptr;
}

void Object::SetParent(Object* parent) {
    if (parent == mParent) return;
    // A cycle would keep Root, Path and TransformPoint from ever ending.
    for (Object* p = parent; p; p = p->mParent) assert(p != this && "an object cannot be its own parent");
    if (mParent) std::erase(mParent->mChildren, this);
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    Refresh(parent ? parent->mShown : true);
}

std::string Object::Path() const {
    if (!mParent) return name;
    return mParent->Path() + "/" + name;
}

Object& Object::Root() {
    Object* o = this;
    while (o->mParent) o = o->mParent;
    return *o;
}

Vec3 Object::Position() const {
    if (!mParent) return localPosition;
    return mParent->TransformPoint(localPosition);
}

Vec3 Object::TransformPoint(Vec3 p) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5, 0, 0), the point
    // (1, 0, 0) becomes (7, 0, 0) in the parent's space.
    Vec3 scaled{p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
    Vec3 local = localRotation * scaled + localPosition;
    return mParent ? mParent->TransformPoint(local) : local;
}

void Object::SetPosition(Vec3 world) {
    if (!mParent) {
        localPosition = world;
        return;
    }
    // Undoes TransformPoint: under an unrotated root at (10, 0, 0) with scale 2, world (14, 0, 0)
    // gives rel 4 and local 2.
    Vec3 rel = mParent->Rotation().Inverse() * (world - mParent->Position());
    Vec3 s = mParent->localScale;
    for (const Object* p = mParent->mParent; p; p = p->mParent)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    // A scale of 0 on an axis cannot be undone, so that axis gets 0 instead of a division by zero.
    localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

Quat Object::Rotation() const { return mParent ? mParent->Rotation() * localRotation : localRotation; }

void Object::SetRotation(Quat world) {
    localRotation = mParent ? (mParent->Rotation().Inverse() * world).Normalized() : world.Normalized();
}

void Object::LookAt(Vec3 target) {
    Vec3 d = target - Position();
    // Closer than 1e-5 units there is no usable direction, so the rotation stays.
    if (d.SqrLength() < 1e-10f) return;
    SetRotation(Quat::LookRotation(d));
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.mObject = this;
    mComponents.push_back(std::move(c));
    // On a staged object, registering and creation are left to World::Commit.
    if (!mInWorld) return;
    mWorld->Register(ref);
    if (!mShown) return;
    ref.mCreated = true;
    ref.OnCreate();
    if (mShown && ref.mEnabled && !ref.mLive && !ref.mRemoved) {
        ref.mLive = true;
        ref.OnEnabled();
    }
}

Component* Object::GetByType(std::string_view typeName) const {
    for (auto& c : mComponents)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

Component* Fields::FirstComponentOn(Object& o, bool (*matches)(Component*)) {
    for (auto& c : o.Components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

}  // namespace engine
