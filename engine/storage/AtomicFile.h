#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/ReadFile.h"
#include "engine/storage/Result.h"

namespace engine {

// Replaces the file at path with bytes so that a crash leaves either the old or the new
// contents: writes a uniquely named temporary in the same folder, syncs it, renames it over
// the target and syncs the folder. Removes the temporary on any failure. The new file is
// readable by the user only (mode 0600). A link at path is replaced, never written through.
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

// RemoveStaleTemporaries, once per folder and run: every folder the game writes or reads its own
// files from is cleaned the first time it is used. WriteFileAtomically calls it on its folder.
void CleanFolderOnce(const std::filesystem::path& folder);

// Makes `name` a folder inside `root` (root itself must exist) and checks that it is a real
// folder, not a symbolic link nor anything else, so that what the game writes there stays inside
// root. Returns its path.
Result<std::filesystem::path> OwnSubfolder(const std::filesystem::path& root, std::string_view name);

// Renames an unusable file to "<name>.bad", or "<name>.bad.N" when earlier copies exist,
// so it can be inspected later; never overwrites. Returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace engine
