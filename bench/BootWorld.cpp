/*
 * Builds the worlds that benchmarks run in, and one content folder the whole process can share.
 * The BootWorld constructor takes its steps in order and returns at the first one that fails,
 * before any world is made, so Ready is false and Skipped hands the reason to the benchmark.
 * MakeWorld only reads what the earlier steps filled in, so it can be called again for another
 * world.
 */
#include "BootWorld.h"

#include <fstream>
#include <system_error>

#include "engine/core/Statics.h"
#include "engine/nav/NavWorld.h"
#include "game/Game.h"

void RegisterComponents() {
    // A local static's initialiser runs once a process, so GameContent and each BootWorld can both
    // call this.
    static const bool done = [] {
        engine::RegisterEngineComponents();
        game::RegisterGame();
        return true;
    }();
    (void)done;
}

std::filesystem::path SharedNavCache() { return std::filesystem::temp_directory_path() / "sauria-bench-navcache"; }

engine::Content* GameContent() {
    static engine::Content content(SAURIA_CONTENT_DIR);
    // The outcome is kept along with the content: a refused folder is not tried again, and later
    // calls return nullptr too.
    static const bool opened = [] {
        RegisterComponents();
        std::string error;
        return content.Open(error);
    }();
    return opened ? &content : nullptr;
}

void WriteContentFile(const std::filesystem::path& folder, const std::string& name, std::string_view text) {
    const std::filesystem::path file = folder / name;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream(file) << text;
}

BootWorld::BootWorld(BootOptions options) : mOptions(std::move(options)) {
    RegisterComponents();
    // Values left by an earlier world in this process would otherwise carry over into this one.
    engine::Statics::Get().ResetAll();
    dataFolder = mOptions.dataFolder;
    if (dataFolder.empty()) dataFolder = mDataTemp.emplace().path;
    if (dataFolder.empty()) {
        error = "no temporary folder for the data";
        return;
    }

    if (!mOptions.noContent) {
        std::filesystem::path folder = mOptions.content;
        if (!mOptions.copy.empty() || mOptions.write) {
            folder = mContentTemp.emplace().path;
            if (folder.empty()) {
                error = "no temporary folder for the content";
                return;
            }
            std::error_code ec;
            for (const std::string& name : mOptions.copy) {
                // The copy does not make missing parents: for "a/b.json" the folder "a" must exist
                // first.
                std::filesystem::create_directories((folder / name).parent_path(), ec);
                std::filesystem::copy(mOptions.content / name, folder / name, std::filesystem::copy_options::recursive,
                                      ec);
                if (ec) {
                    error = "cannot copy " + (mOptions.content / name).string() + ": " + ec.message();
                    return;
                }
            }
            // After the copies, so that these files can replace copied ones, and before Open reads
            // the folder.
            if (mOptions.write) mOptions.write(folder);
        }
        content = std::make_unique<engine::Content>(folder);
        if (!content->Open(error)) return;
    }

    prefs = std::make_unique<engine::Preferences>(dataFolder / "prefs.txt");
    prefs->Open();  // an unreadable file is logged and moved aside; the store starts empty
    world = MakeWorld();
    if (!mOptions.scene.empty()) Load(mOptions.scene);
}

bool BootWorld::Skipped(benchmark::State& state) const {
    if (Ready()) return false;
    state.SkipWithError(error.empty() ? "no world" : error.c_str());
    return true;
}

bool BootWorld::Load(const std::string& scene) {
    if (!world) return false;
    // A refused scene fills the same error that Ready tests, so the world then counts as not ready
    // although it exists.
    return world->LoadSceneNow(scene, &error);
}

std::unique_ptr<engine::World> BootWorld::MakeWorld() const {
    auto w = std::make_unique<engine::World>(mOptions.settings);
    if (content) content->Attach(*w);
    w->Lend(*prefs);
    w->SetDataFolder(dataFolder.string());
    // NavCache::Game matches neither test, which leaves the cache folder unset here.
    if (mOptions.navCache == NavCache::Shared) w->Module<engine::NavWorld>().SetCacheFolder(SharedNavCache());
    if (mOptions.navCache == NavCache::DataFolder)
        w->Module<engine::NavWorld>().SetCacheFolder(dataFolder / "navcache");
    return w;
}
