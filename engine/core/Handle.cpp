#include "engine/core/Handle.h"

namespace engine {

// Never freed: objects held in static storage (a test's or a tool's content) are destroyed at
// exit after any table would be, and still release their slots.
std::vector<HandleTable::Entry>& HandleTable::Slots() {
    static auto* slots = new std::vector<Entry>(1);  // slot 0 stands for "no target"
    return *slots;
}

std::vector<std::uint32_t>& HandleTable::FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}

HandleTable::Handle HandleTable::Acquire(void* target) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[slot].target = target;
    return {slot, slots[slot].generation};
}

void HandleTable::Release(Handle h) {
    auto& slots = Slots();
    if (h.slot == 0 || h.slot >= slots.size() || slots[h.slot].generation != h.generation) return;
    Entry& e = slots[h.slot];
    e.target = nullptr;
    // Generation 0 is never handed out, so a default handle never matches.
    if (++e.generation == 0) e.generation = 1;
    FreeSlots().push_back(h.slot);
}

std::size_t HandleTable::Live() { return Slots().size() - 1 - FreeSlots().size(); }

}  // namespace engine
