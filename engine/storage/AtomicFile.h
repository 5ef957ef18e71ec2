#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/storage/Result.h"

namespace engine {

// Replaces the file at path with bytes so that a crash leaves either the old or the new
// contents: writes a uniquely named temporary in the same folder, syncs it, renames it over
// the target and syncs the folder. Removes the temporary on any failure. The new file is
// readable by the user only (mode 0600).
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes);

// Same as above, for text.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// What ReadWholeFile produced; notFound tells a missing file apart from other failures.
struct ReadFileResult {
    bool ok = false;
    bool notFound = false;
    std::vector<std::byte> bytes;
    std::string error;
};

// Reads a whole regular file into memory; refuses files larger than maxBytes.
ReadFileResult ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Renames an unusable file to "<name>.bad", or "<name>.bad.N" when earlier copies exist,
// so it can be inspected later; never overwrites. Returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace engine
