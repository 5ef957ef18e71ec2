#pragma once
// A world set up for a benchmark in the game's own order: components registered, process-wide
// values reset, a data folder, the content folder opened, the data folder's preferences, the world
// with the content's scene builder, the navigation cache, then the scene asked for.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "TempFolder.h"
#include "engine/core/World.h"
#include "engine/content/Content.h"
#include "engine/storage/Preferences.h"

// Registers the engine's and the game's components; only the first call does anything.
void RegisterComponents();

// Where the benchmarks cache navigation meshes: outside any benchmark's folder, so that it
// outlives the run and a level is baked once.
std::filesystem::path SharedNavCache();

// The game's content folder opened once a process (its sounds, meshes, controllers and templates
// then stay loaded), with the components registered; nullptr when it is refused.
engine::Content* GameContent();

// Writes `text` as `name` (a path relative to `folder`, its folders made as needed).
void WriteContentFile(const std::filesystem::path& folder, const std::string& name, std::string_view text);

enum class NavCache {
    Shared,      // SharedNavCache()
    DataFolder,  // "navcache" in the data folder, gone with it: the benchmark warms it itself
    Game,        // left as the game has it: the user's cache folder
};

struct BootOptions {
    // The content folder; with `copy` or `write`, where the copied files come from.
    std::filesystem::path content = SAURIA_CONTENT_DIR;
    // Files and folders of `content` copied into a fresh content folder that holds only them.
    std::vector<std::string> copy{};
    // Writes the benchmark's own files into that fresh content folder, before it is opened.
    std::function<void(const std::filesystem::path& folder)> write{};
    // No content at all: a world with no scene builder.
    bool noContent = false;
    // The data folder (preferences, player data); a fresh temporary one when empty.
    std::filesystem::path dataFolder{};
    NavCache navCache = NavCache::Shared;
    engine::WorldSettings settings{};
    // Loaded by name once the world is set up, when not empty.
    std::string scene{};
};

class BootWorld {
    // First, so that they go last: nothing may write in a removed folder.
    std::optional<TempFolder> mDataTemp, mContentTemp;
    BootOptions mOptions;

public:
    explicit BootWorld(BootOptions options = {});
    BootWorld(const BootWorld&) = delete;
    BootWorld& operator=(const BootWorld&) = delete;

    // Whether every step went through; `error` says which did not.
    bool Ready() const { return error.empty() && world; }
    // Skips the benchmark with `error` when the world is not ready; whether it did.
    bool Skipped(benchmark::State& state) const;
    // Loads `scene` into the world now; false with `error` set when it is refused.
    bool Load(const std::string& scene);
    // Another world on the same content, preferences, data folder and navigation cache.
    std::unique_ptr<engine::World> MakeWorld() const;

    std::string error;
    std::filesystem::path dataFolder;
    std::unique_ptr<engine::Preferences> prefs;  // outlives the world: removal calls may write
    std::unique_ptr<engine::Content> content;
    std::unique_ptr<engine::World> world;
};
