#pragma once
// What the game does differently as a page in a web browser (the Emscripten build), in one
// place; on the desktop, and under node, each does the plain thing.
#include <filesystem>
#include <functional>

namespace engine {
class World;
}

namespace web {

// Whether the game runs in a browser's page (not on the desktop, not under node).
bool InPage();
// Runs frame() until it returns false. A page runs it once per animation frame of the browser,
// which must draw and read input between them, and this never returns.
void RunFrames(const std::function<bool()>& frame);
// Hands every change to the files of `folder` on to the browser's storage, where the page
// mounted it (IndexedDB), as soon as the game makes it.
void KeepDataFolder(const std::filesystem::path& folder);
// The world whose state dump the page reads (sauria_dump()); nullptr: none.
void ShowWorld(engine::World* world);

}  // namespace web
