#pragma once
// The game's record files in the data folder (trophies, gear): read once, written atomically,
// and an unreadable one moved aside so that the game goes on with a new list.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/RecordFile.h"
#include "engine/storage/Result.h"

namespace engine {
class World;
}

namespace game {

// The records under `list` of `fileName` in the world's data folder. A missing file, or a world
// without a data folder, gives none; an unreadable one is logged, naming `what`, moved aside
// ("<file>.bad") and gives none.
std::vector<engine::Record> ReadRecordFile(const engine::World& world, std::string_view fileName, std::string_view list,
                                           std::size_t maxRecords, std::string_view what);

// Writes the records to `fileName` atomically (as the player data). A world without a data folder
// keeps them in memory only.
engine::Status WriteRecordFile(const engine::World& world, std::string_view fileName, std::string_view list,
                               const std::vector<engine::Record>& records, std::string_view what);

}  // namespace game
