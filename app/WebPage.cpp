#include "WebPage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/Persist.h"
#include "engine/tools/Dump.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace web {

namespace {

engine::World* gWorld = nullptr;

// The game's own work in each frame of the current scene (the world's frame times, drawing
// included), for comparing the page with the desktop: a page's frames are paced by the browser,
// so the time between them says nothing of the work.
class FrameRecord : public engine::WorldModule {
public:
    static constexpr std::size_t kSettle = 60;  // the first frames of a scene: loading, warming up
    static constexpr std::size_t kKept = 1200;

    explicit FrameRecord(engine::World& world) : mWorld(world) {}
    ~FrameRecord() override {
        // SAURIA_FRAME_TIMES=1 prints the record at the end of a desktop run (a script's).
        if (const char* on = std::getenv("SAURIA_FRAME_TIMES"); on && *on && *on != '0')
            std::fprintf(stderr, "sauria: frame times %s\n", Json().c_str());
    }

    int FrameOrder() const override { return -1000; }
    void BeginFrame() override {
        // The last frame's times, now whole. The frame that built a scene was mostly its loading.
        if (mSkip) {
            mSkip = false;
            return;
        }
        if (mWorld.FrameCount() < 2) return;
        mFrames.push_back(mWorld.LastFrameTimes());
        if (mFrames.size() > kKept + kSettle) mFrames.pop_front();
        ++mSeen;
    }
    void SceneBuilt() override {
        mScene = mWorld.SceneName();
        mFrames.clear();
        mSeen = 0;
        mSkip = true;
    }

    // {"scene", "frames": how many after the settling ones, medians in ms of "total", "logic",
    // "physics", "navigation" and "drawing"}; the medians are 0 before any.
    std::string Json() const {
        const std::size_t dropped = mSeen - mFrames.size();
        const std::size_t skip = std::min(dropped < kSettle ? kSettle - dropped : 0, mFrames.size());
        std::vector<engine::FrameTimes> kept(mFrames.begin() + long(skip), mFrames.end());
        auto median = [&kept](auto part) {
            if (kept.empty()) return 0.0;
            std::vector<double> v;
            v.reserve(kept.size());
            for (const engine::FrameTimes& t : kept) v.push_back(part(t));
            std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        char text[320];
        std::snprintf(text, sizeof text,
                      "{\"scene\": \"%s\", \"frames\": %zu, \"total\": %.3f, \"logic\": %.3f, "
                      "\"physics\": %.3f, \"navigation\": %.3f, \"drawing\": %.3f}",
                      mScene.c_str(), kept.size(), median([](const engine::FrameTimes& t) { return t.Total(); }),
                      median([](const engine::FrameTimes& t) { return t.logic; }),
                      median([](const engine::FrameTimes& t) { return t.physics; }),
                      median([](const engine::FrameTimes& t) { return t.navigation; }),
                      median([](const engine::FrameTimes& t) { return t.drawing; }));
        return text;
    }

private:
    engine::World& mWorld;
    std::deque<engine::FrameTimes> mFrames;
    std::size_t mSeen = 0;  // frames recorded in this scene, the ones dropped from the front too
    std::string mScene;
    bool mSkip = false;
};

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

void ShowWorld(engine::World* world) {
    gWorld = world;
    if (world) world->Module<FrameRecord>();
}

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

// The frame times of the current scene (FrameRecord::Json), "" without a world. Valid until the
// next call.
extern "C"
#ifdef __EMSCRIPTEN__
    EMSCRIPTEN_KEEPALIVE
#endif
    const char*
    sauria_frame_times() {
    static std::string text;
    web::FrameRecord* record = web::gWorld ? web::gWorld->FindModule<web::FrameRecord>() : nullptr;
    text = record ? record->Json() : std::string();
    return text.c_str();
}
