#pragma once
// Weapon indices come from the preferences store and the player data file: outside input.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

// `index` when it lies inside every non-empty array of the given sizes; else 0, logged with the
// component, its object and where the index came from.
inline int CheckedWeaponIndex(int index, std::size_t sizeA, std::size_t sizeB, std::string_view type,
                              const engine::Object& where, std::string_view source) {
    auto inside = [index](std::size_t size) { return size == 0 || std::size_t(index) < size; };
    if (index >= 0 && inside(sizeA) && inside(sizeB)) return index;
    engine::Log(std::string(type) + " on " + where.Path() + ": weapon index " + std::to_string(index) + " from " +
                std::string(source) + " is outside its weapon lists; weapon 0 is used");
    return 0;
}

}  // namespace game
