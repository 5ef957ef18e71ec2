#pragma once
// Where the files the game writes live somewhere the process must hand them on to (a browser
// keeps the data folder in its IndexedDB), a call after each change to a folder's files: an atomic
// write, a file moved aside, a step's record removed. Nothing is called until one is set.
#include <filesystem>
#include <functional>

namespace engine {

// The call, with the folder whose files changed; an empty function stops the calls.
void SetOnFolderChanged(std::function<void(const std::filesystem::path& folder)> call);
// Tells the call, if there is one, that `folder`'s files changed (and are synced on the disk).
void FolderChanged(const std::filesystem::path& folder);

}  // namespace engine
