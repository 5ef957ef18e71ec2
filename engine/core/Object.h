#pragma once
// A scene object: name, tag, layer, shown flag, parent and children, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/StepPose.h"
#include "engine/math/Math.h"

namespace engine {

class World;

class Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

private:
    // Beside the transform: the passes over every object around a step read both.
    bool mShownSelf = true;
    bool mShown = false;    // shown in the hierarchy and part of the world
    bool mInWorld = false;  // attached to the world (not a staged load)
    bool mRemoved = false;
    bool mKept = false;

public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& GetWorld() const { return *mWorld; }
    // A number unique to this object for the whole run.
    std::uint64_t Id() const { return mId; }
    // The handle that Ref<Object> keeps.
    HandleTable::Handle SlotHandle() const { return mSlot; }

    // Shown flag of the object itself, and whether it and all its parents are shown.
    bool ShownSelf() const { return mShownSelf; }
    bool Shown() const { return mShown; }
    void SetShown(bool shown);

    Object* Parent() const { return mParent; }
    const std::vector<Object*>& Children() const { return mChildren; }
    Object* Child(std::string_view childName) const;
    // Moves the object under `parent` (nullptr: a root), keeping its local transform.
    void SetParent(Object* parent);
    // Names from the root down, joined with '/'.
    std::string Path() const;
    Object& Root();

    // Transform: local values relative to the parent; world values computed through parents.
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void LookAt(Vec3 target);
    // A point in this object's space turned into world space.
    Vec3 TransformPoint(Vec3 local) const;
    // Taken by the world around each physics step; what is drawn reads it (Drawn.h).
    StepPose stepPose;

    // Adds a component; its creation call runs at once when the object is shown.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->template Stamp<T>();
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    void Attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    // The first component of type T (or of a type derived from it) on this object (or its
    // children / parents), or nullptr. Compares type ids (Component::As).
    template <class T>
    T* Get() const {
        for (auto& c : mComponents)
            if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren(bool includeHidden = false) const {
        if (!includeHidden && !mShown) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto* ch : mChildren)
            if (auto* t = ch->GetInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    T* GetInParent() const {
        for (const Object* o = this; o; o = o->mParent)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }
    Component* GetByType(std::string_view typeName) const;

    bool Removed() const { return mRemoved; }
    // Kept across scene changes (roots only; a child follows its root).
    bool Kept() const { return mKept; }

private:
    friend class World;
    void Refresh(bool parentShown);
    void Activate();
    void Deactivate();

    World* mWorld;
    std::uint64_t mId;
    HandleTable::Handle mSlot;
    Object* mParent = nullptr;
    std::vector<Object*> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
};

}  // namespace engine
