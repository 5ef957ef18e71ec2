#pragma once
// What a replay keeps of the machine it was made on and gives back where it plays: the content
// folder's hash, the data folder's files, and the replay file itself, read and checked whole.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tools/replay/ReplayFormat.h"

namespace engine {

// A hash of every file under the content folder: their paths from it, in order, and bytes.
std::uint64_t HashContentFolder(const std::filesystem::path& folder);

// The data folder's files that a run reads (preferences, progress, player data): the regular
// files at its top whose names are plain, leaving out pictures, ".bad" copies and temporaries.
bool IsSnapshotFile(const std::filesystem::path& file);
bool SnapshotDataFolder(const std::filesystem::path& folder, std::vector<ReplayFile>& files, std::string& error);
// Makes the folder hold exactly `files` among those a snapshot takes (others of that kind go).
bool RestoreDataFolder(const std::filesystem::path& folder, const std::vector<ReplayFile>& files, std::string& error);

// Refuses a replay made by another game version or with other content, naming both.
bool CheckReplayVersions(const ReplayHeader& header, std::string_view gameVersion, std::uint64_t contentHash,
                         std::string& error);

// A replay read and checked from end to end: the header, and the records from `recordsAt`.
struct LoadedReplay {
    std::vector<std::uint8_t> bytes;
    ReplayHeader header;
    std::size_t recordsAt = 0;
    std::uint64_t frames = 0;
    // A file cut off inside a frame: where its last whole frame ends (0: it is whole).
    std::size_t cutAt = 0;
};

// The largest replay file read: some hours of play.
constexpr std::size_t kMaxReplayFileBytes = 512u << 20;

// Checks bytes as a replay; false and "at byte N: why" when refused. A file that ends inside a
// frame is refused unless `allowCut`, when it plays up to its last whole frame.
bool ParseReplay(std::vector<std::uint8_t> bytes, LoadedReplay& out, bool allowCut, std::string& error);
bool LoadReplay(const std::filesystem::path& file, LoadedReplay& out, bool allowCut, std::string& error);

}  // namespace engine
