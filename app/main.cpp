// sauria: the game. Headless runs step the game frame by frame with a fixed frame time, from the
// splash scene, optionally driven by a script.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/Dump.h"
#include "engine/scene/Script.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"

namespace {

constexpr const char* kUsage =
    "usage: sauria [--headless] [--data-dir DIR] [--content DIR] [--seed N] [--frame-time S]\n"
    "              [--script FILE] [--seconds S] [--dump FILE]\n"
    "       sauria --help | --version\n"
    "\n"
    "  --headless       run without a window\n"
    "  --data-dir DIR   keep preferences and saves in DIR (default $XDG_DATA_HOME/sauria)\n"
    "  --content DIR    read scenes and content files from DIR\n"
    "  --seed N         seed of the random generator (default 1)\n"
    "  --frame-time S   real seconds per frame (default 1/60)\n"
    "  --script FILE    run the commands of FILE, then stop\n"
    "  --seconds S      stop after S seconds of real time (default 60)\n"
    "  --dump FILE      write the state dump to FILE at the end\n";

struct Options {
    bool headless = false;
    std::string dataDir, contentDir = SAURIA_CONTENT_DIR, script, dump;
    unsigned seed = 1;
    double frameTime = 1.0 / 60.0;
    double seconds = 60;
};

bool ParseNumber(const char* text, double& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// 0: go on; otherwise the exit status.
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") { std::fputs(kUsage, stdout); return -1; }
        if (a == "--version") { std::printf("sauria %s\n", SAURIA_VERSION); return -1; }
        if (a == "--headless") { o.headless = true; continue; }
        const char* v = value();
        if (!v) { std::fprintf(stderr, "sauria: %s needs a value\n%s", a.c_str(), kUsage); return 2; }
        double d = 0;
        if (a == "--data-dir") o.dataDir = v;
        else if (a == "--content") o.contentDir = v;
        else if (a == "--script") o.script = v;
        else if (a == "--dump") o.dump = v;
        else if (a == "--seed" && ParseNumber(v, d) && d >= 0 && d <= 4294967295.0 && d == std::floor(d)) o.seed = unsigned(d);
        else if (a == "--frame-time" && ParseNumber(v, d) && d > 0 && d <= 1) o.frameTime = d;
        else if (a == "--seconds" && ParseNumber(v, d) && d >= 0) o.seconds = d;
        else {
            std::fprintf(stderr, "sauria: bad option %s %s\n%s", a.c_str(), v, kUsage);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int status = ParseArgs(argc, argv, opt)) return status < 0 ? 0 : status;
    if (!opt.headless) std::fputs("sauria: no window yet; running headless\n", stderr);

    engine::RegisterEngineComponents();
    game::RegisterGame();
    engine::Statics::Get().ResetAll();

    std::filesystem::path dataDir = opt.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(opt.dataDir);
    if (dataDir.empty()) { std::fputs("sauria: no data folder (set --data-dir)\n", stderr); return 1; }
    if (auto s = engine::CreateDataFolder(dataDir); !s.ok) {
        std::fprintf(stderr, "sauria: %s\n", s.error.c_str());
        return 1;
    }
    engine::Preferences prefs(dataDir / "prefs.txt");
    prefs.Open();  // an unreadable file is logged and moved aside; the store starts empty

    engine::Content content(opt.contentDir);
    std::string error;
    if (!content.Open(error)) {
        std::fprintf(stderr, "sauria: %s\n", error.c_str());
        return 1;
    }
    engine::World world({.physicsStep = 0.02, .maxFrameTime = 1.0 / 3.0, .seed = opt.seed});
    content.Attach(world);
    world.SetPreferences(&prefs);
    world.SetDataFolder(dataDir.string());
    if (!world.LoadSceneNow(content.BuildList().front(), &error)) {
        std::fprintf(stderr, "sauria: %s\n", error.c_str());
        return 1;
    }

    auto frame = [&] {
        world.Frame(opt.frameTime);
        return !world.QuitRequested() && world.RealTime() < opt.seconds - 1e-9;
    };
    int status = 0;
    if (!opt.script.empty()) {
        engine::Script script;
        engine::Script::Host host{&world, opt.frameTime, frame, {}};
        if (!script.Load(opt.script, error) || !script.Run(host, error)) {
            std::fprintf(stderr, "sauria: %s\n", error.c_str());
            status = 1;
        }
    } else {
        while (frame()) {}
    }
    if (!world.SceneErrors().empty()) status = 1;
    if (!opt.dump.empty()) {
        if (auto s = engine::WriteFileAtomically(opt.dump, engine::DumpState(world)); !s.ok) {
            std::fprintf(stderr, "sauria: %s\n", s.error.c_str());
            status = 1;
        }
    }
    return status;
}
