// Scene files from outside: any bytes are refused with a message or built and run, never a crash.
// The game's own content folder is behind them, so templates, sounds and meshes resolve.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/content/Content.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"

namespace {

// Opened once: reading the recipes makes every sound and mesh. Templates stay cached after.
engine::Content& GameContent() {
    static engine::Content content(SAURIA_CONTENT_DIR);
    static const bool opened = [] {
        engine::RegisterEngineComponents();
        game::RegisterGame();
        std::string error;
        return content.Open(error);
    }();
    if (!opened) std::abort();  // the game's own content must open
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Content& content = GameContent();
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sauria-scene-fuzz";
    static engine::Preferences prefs(folder / "prefs.txt");

    engine::World world;
    world.Lend(prefs);
    content.Attach(world);
    std::vector<engine::Object*> roots;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!content.BuildFromText(world, text, "fuzz.json", roots, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (auto* r : roots) world.Commit(*r);
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
    return 0;
}
