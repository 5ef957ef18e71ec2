#pragma once
#include <chrono>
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

// Whether a file name is one of the temporaries WriteFileAtomically makes:
// "." + the target's name + ".tmp." + six letters or digits.
bool IsAtomicTemporaryName(std::string_view fileName);

// A save writes and renames its temporary in well under a second; one left untouched this long
// belongs to a write that died (a crash, a kill), not to another game process saving right now.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

// Removes the leftovers of interrupted atomic writes from `folder`: regular files named as
// temporaries whose last write is at least `minAge` ago. Anything else stays, and so does a file
// that cannot be removed. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minAge = kStaleTemporaryAge);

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
