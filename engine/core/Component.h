#pragma once
// The base of every behaviour component. The world calls the hooks in the frame order:
// OnCreate when the object is first shown, OnEnabled / OnDisabled as the component becomes
// (or stops being) both switched on and shown, OnBegin once before its first frame, then
// OnInput every frame before the physics steps, OnStep every physics step, OnFrame every frame
// and OnAfterFrame after the frame's sequences.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class Object;
class World;

// Component types by number. A type gets its id (from 1) the first time it is named; Object::Add
// and the registry stamp each component with its concrete type's, so that finding a component by
// type compares numbers. 0: a component made some other way, found by a cast.
namespace typeindex {
std::uint32_t Next();
// Ids below this keep, per looked-up type, whether each concrete type is one of it.
constexpr std::uint32_t kKnown = 1024;
template <class T>
std::uint32_t IdOf() {
    static const std::uint32_t id = Next();
    return id;
}
}  // namespace typeindex
template <class T>
std::uint32_t TypeIdOf() {
    return typeindex::IdOf<std::remove_cv_t<T>>();
}

// Bits of Component::HooksOf. Outside the class, so that they never hide a component's own names.
namespace hook {
constexpr std::uint8_t kInput = 1, kStep = 2, kFrame = 4, kAfterFrame = 8, kAll = 15;
}  // namespace hook

class Component {
public:
    virtual ~Component();
    Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The registered type name, as scene files and scripts write it.
    virtual std::string_view TypeName() const = 0;
    // Declares the designer fields, run-time fields and operations of the type.
    virtual void Describe(Fields&) {}
    // Checks the designer fields of a component loaded from a file, once its whole file is built
    // and references are resolved; on false, `field` names the field at fault and `error` why.
    virtual bool Validate(std::string& /*field*/, std::string& /*error*/) const { return true; }
    // The same against the whole scene file it came in (`file` names it, `roots` are its top
    // objects), once every component of it is valid: for what one component alone cannot tell.
    // It may mend a value it only warns about. Not called for templates.
    virtual bool ValidateInScene(std::string_view /*file*/, const std::vector<Object*>& /*roots*/,
                                 std::string& /*field*/, std::string& /*error*/) {
        return true;
    }

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnBegin() {}
    // Every frame, once the input is read and the UI has routed it, before the physics steps: where
    // on-screen controls are turned into the inputs of what they steer, so this frame acts on them.
    virtual void OnInput() {}
    virtual void OnStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnRemove() {}
    // Trigger volumes and collisions; `other` is the collider (a physics component) of the other
    // object.
    virtual void OnVolumeEnter(Component& /*other*/) {}
    virtual void OnVolumeExit(Component& /*other*/) {}
    virtual void OnCollision(Component& /*other*/) {}

    Object& GetObject() const { return *mObject; }
    // The handle that Ref<T> keeps.
    HandleTable::Handle SlotHandle() const { return mSlot; }
    World& GetWorld() const;
    bool Enabled() const { return mEnabled; }
    // Its place in the world's creation order: the same on every run of the same game.
    std::uint64_t CreationOrder() const { return mOrder; }
    // Switches the component on or off; hooks run only while it is on and its object is shown.
    void SetEnabled(bool on);
    // True while switched on and the object is shown.
    bool Live() const { return mLive; }

    // Begins a timed sequence; it runs now up to its first wait. A named one can be stopped.
    void Begin(Sequence sequence, std::string name = {});
    // Stops every running sequence of that name.
    void Stop(std::string_view name);
    void StopAll();
    bool IsRunning(std::string_view name) const;
    // Calls `fn` after `seconds` of game time, unless cancelled by name first.
    void CallLater(std::string name, double seconds, std::function<void()> fn);
    void Cancel(std::string_view name) { Stop(name); }

    // The every-frame and every-step hooks a type overrides (hook:: bits): the world calls only
    // those, so that the many components that have none (renderers, colliders, audio) cost
    // nothing there.
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        using None = void (Component::*)();
        return std::uint8_t((std::is_same_v<decltype(&T::OnInput), None> ? 0 : hook::kInput) |
                            (std::is_same_v<decltype(&T::OnStep), None> ? 0 : hook::kStep) |
                            (std::is_same_v<decltype(&T::OnFrame), None> ? 0 : hook::kFrame) |
                            (std::is_same_v<decltype(&T::OnAfterFrame), None> ? 0 : hook::kAfterFrame));
    }
    // Set where the concrete type is known (Object::Add, the registry): the hooks T overrides
    // (every hook otherwise) and T's type id.
    template <class T>
    void Stamp() {
        static_assert(std::is_base_of_v<Component, T>);
        mHooks = HooksOf<T>();
        mTypeId = TypeIdOf<T>();
    }
    std::uint32_t TypeId() const { return mTypeId; }

    // This component as a T (a T or a type derived from it), or nullptr. An exact type is one
    // comparison; a base type asks a cast once for each concrete type and keeps the answer.
    template <class T>
    T* As() {
        using U = std::remove_cv_t<T>;
        if constexpr (!std::is_base_of_v<Component, U>) {
            // An interface beside Component: a cross cast, but the answer "not one" is kept for
            // each concrete type, so that asking the many components that are not costs little.
            if (mTypeId == 0 || mTypeId >= typeindex::kKnown) return dynamic_cast<T*>(this);
            static std::atomic<std::uint8_t> never[typeindex::kKnown];
            if (never[mTypeId].load(std::memory_order_relaxed)) return nullptr;
            T* t = dynamic_cast<T*>(this);
            if (!t) never[mTypeId].store(1, std::memory_order_relaxed);
            return t;
        } else {
            if (mTypeId == TypeIdOf<U>()) return static_cast<T*>(this);
            if constexpr (std::is_final_v<U>) {
                if (mTypeId != 0) return nullptr;
            }
            if (mTypeId == 0 || mTypeId >= typeindex::kKnown) return dynamic_cast<T*>(this);
            // 0 not asked yet, 1 is a T, 2 is not; racing writers store the same answer.
            static std::atomic<std::uint8_t> known[typeindex::kKnown];
            std::uint8_t k = known[mTypeId].load(std::memory_order_relaxed);
            if (k == 0) {
                k = dynamic_cast<T*>(this) ? 1 : 2;
                known[mTypeId].store(k, std::memory_order_relaxed);
            }
            return k == 1 ? static_cast<T*>(this) : nullptr;
        }
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<const T>();
    }

private:
    friend class World;
    friend class Object;

    struct Running {
        Sequence::Handle handle;
        std::string name;
        double resumeAt = 0;      // game time
        long notBeforeFrame = 0;  // first frame in which it may resume
        bool waitFrame = false;   // resumes in that frame whatever the time
        bool stopped = false;
    };
    void Adopt(Sequence::Handle h, std::string name);
    void Schedule(Running& r, double base);
    void TickSequences(double now, long frame);
    void DestroySequences();

    Object* mObject = nullptr;  // owns this component, so it outlives it
    HandleTable::Handle mSlot;
    bool mEnabled = true;
    bool mCreated = false;
    bool mBegun = false;
    bool mLive = false;
    bool mRemoved = false;
    bool mSequencesListed = false;  // in the world's list of components with sequences
    std::uint8_t mHooks = hook::kAll;
    std::uint32_t mTypeId = 0;  // the concrete type's id; 0 when not stamped
    std::uint64_t mOrder = 0;   // place in the world's creation order
    std::vector<Running> mSequences;
};

template <class T>
T* ComponentAs(Component* c) {
    return c ? c->template As<T>() : nullptr;
}

}  // namespace engine
