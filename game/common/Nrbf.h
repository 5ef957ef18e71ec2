#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/storage/Result.h"

namespace game {

// The player's progress as kept in the .NET BinaryFormatter (MS-NRBF) player data file.
struct PlayerDataRecord {
    int32_t currentWeapon = 0;
    int32_t selectedWeapon = 0;
    int32_t money = 0;
    // Absent when the file stores a null array.
    std::optional<std::vector<bool>> weaponsUnlocked;

    bool operator==(const PlayerDataRecord&) const = default;
};

using DecodeResult = engine::Result<PlayerDataRecord>;

// Name of the serialized class, as a .NET formatter writes it.
inline constexpr std::string_view kPlayerDataClassName = "PlayerData_Storage";

// Encodes the record the way a .NET BinaryFormatter writes it: header, the library named
// libraryName (id 2), the class record (id 1), the array (id 3, or null) and MessageEnd.
std::vector<std::byte> EncodePlayerData(const PlayerDataRecord& record, std::string_view libraryName);

// Decodes a player data file in any layout a .NET formatter produces for this class:
// any ids, the class with or without a library, the bool array by reference, inline, as a
// BinaryArray or null. Anything else, including bytes after MessageEnd, is refused with
// a message naming the byte offset and what was found there.
DecodeResult DecodePlayerData(std::span<const std::byte> bytes);

}  // namespace game
