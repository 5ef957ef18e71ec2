#pragma once
// The front end's replays: the header of a run being recorded, the checks and the data folder
// before a replay plays, and the playing itself, in a window or headless, with --verify.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/tools/replay/ReplayFiles.h"

namespace engine {
class World;
}
class Display;

// The header of a run that starts now: the game and content versions, the settings that change
// play, the starting scene and the data folder's files (read before the game opens them).
bool MakeReplayHeader(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir, std::uint32_t seed,
                      double frameTime, double physicsStep, double maxFrameTime, std::uint64_t hashEvery,
                      const std::string& startScene, engine::ReplayHeader& header, std::string& error);

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    bool Make(std::string& error);
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

struct PlayOptions {
    bool verify = false;
    bool paced = true;         // a window shows the frames at their recorded pace
    std::string recordedDump;  // --against: the recording's state dump at the mismatch
    long dumpFrame = -1;       // write the dump after this frame
    std::string dumpFile;
    long tamperFrame = -1;  // before this frame, run `tamper` (a test of --verify)
    std::string tamper;
};

// Plays the replay's frames; the status: 0, 1 for a failure, 3 when --verify found a difference.
int PlayReplay(engine::World& world, Display* display, const engine::LoadedReplay& replay, const PlayOptions& options);

// "replays/2026-12-24_10-30-00.sauria-replay" under the data folder, for F9.
std::filesystem::path ReplaySavePath(const std::filesystem::path& dataDir);
