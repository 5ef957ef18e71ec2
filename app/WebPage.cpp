#include "WebPage.h"

#include <string>

#include "engine/storage/Persist.h"
#include "engine/tools/Dump.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace web {

namespace {
engine::World* gWorld = nullptr;
}  // namespace

#ifdef __EMSCRIPTEN__

bool InPage() {
    return EM_ASM_INT({ return typeof window != 'undefined' && typeof document != 'undefined'; }) != 0;
}

void RunFrames(const std::function<bool()>& frame) {
    if (!InPage()) {
        while (frame()) {}
        return;
    }
    // main's locals stay where they are: the browser calls back into them, and main never returns.
    static std::function<bool()> step;
    step = frame;
    emscripten_set_main_loop(
        [] {
            if (!step()) emscripten_cancel_main_loop();
        },
        0, true);
}

void KeepDataFolder(const std::filesystem::path& folder) {
    if (!InPage()) return;
    engine::SetOnFolderChanged([root = folder.lexically_normal()](const std::filesystem::path& changed) {
        // Caches elsewhere (the font's, the impostors') stay in memory and are not synced.
        const auto rel = changed.lexically_normal().lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") return;
        EM_ASM({
            if (Module.sauriaSaved) Module.sauriaSaved();
        });
    });
}

#else

bool InPage() { return false; }

void RunFrames(const std::function<bool()>& frame) {
    while (frame()) {}
}

void KeepDataFolder(const std::filesystem::path&) {}

#endif

void ShowWorld(engine::World* world) { gWorld = world; }

}  // namespace web

// The state dump as JSON, for the page's own checks; "" without a world. Valid until the next call.
extern "C"
#ifdef __EMSCRIPTEN__
    EMSCRIPTEN_KEEPALIVE
#endif
    const char*
    sauria_dump() {
    static std::string text;
    text = web::gWorld ? engine::DumpState(*web::gWorld) : std::string();
    return text.c_str();
}
