#pragma once
// References to objects and components that know when their target is gone.
// Every object and component holds a slot in one table; freeing it moves the slot's generation
// on, so a Ref taken before reads as empty afterwards, and a reused slot never aliases.
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

class HandleTable {
public:
    struct Handle {
        std::uint32_t slot = 0;  // 0: no target
        std::uint32_t generation = 0;
    };
    // A slot for a new object or component (never slot 0).
    static Handle Acquire(void* target);
    // Frees the slot: every handle to it reads as empty from now on.
    static void Release(Handle h);
    // The target, or nullptr once its slot was freed.
    static void* Get(Handle h) {
        auto& slots = Slots();
        if (h.slot == 0 || h.slot >= slots.size()) return nullptr;
        const Entry& e = slots[h.slot];
        return e.generation == h.generation ? e.target : nullptr;
    }
    // Slots in use (tests, benchmarks).
    static std::size_t Live();

private:
    struct Entry {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Entry>& Slots();
    static std::vector<std::uint32_t>& FreeSlots();
};

// A reference to an Object or a component type; it behaves as a pointer that turns null once
// its target is removed. Copying and comparing are cheap; reading is one table lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other) { Set(other.get()); }

    Ref& operator=(T* target) {
        Set(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        mHandle = {};
        return *this;
    }

    T* get() const {
        void* p = HandleTable::Get(mHandle);
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Object>) return static_cast<Object*>(p);
        else return static_cast<T*>(static_cast<Component*>(p));
    }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        assert(p && "reference to a removed or unset target");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Whether a target was ever set (it may since have been removed).
    bool Assigned() const { return mHandle.slot != 0; }
    HandleTable::Handle Raw() const { return mHandle; }

private:
    void Set(T* target) {
        if (!target) {
            mHandle = {};
            return;
        }
        mHandle = target->SlotHandle();
    }
    HandleTable::Handle mHandle;
};

}  // namespace engine
