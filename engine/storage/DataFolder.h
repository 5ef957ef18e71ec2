#pragma once
#include <filesystem>

#include "engine/storage/Result.h"

namespace engine {

// The per-user folder for saves and preferences: $XDG_DATA_HOME/sauria when XDG_DATA_HOME
// is absolute, else $HOME/.local/share/sauria (HOME from the password database when unset).
// Returns an empty path when no home folder can be found.
std::filesystem::path DefaultDataFolder();

// Creates the folder and its missing parents; ok if it already exists as a folder. Then removes
// the stale temporaries that interrupted saves left in it and in its subfolders (see
// RemoveStaleTemporaries), and finishes a step of several files that a crash cut short (see
// FinishInterruptedStep).
Status CreateDataFolder(const std::filesystem::path& folder);

}  // namespace engine
