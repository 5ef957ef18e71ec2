// sauria: the game. It opens a window; headless runs step the game frame by frame with a fixed
// frame time, from the splash scene, optionally driven by a script.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Display.h"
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
#include "game/bot/Autoplay.h"

namespace {

constexpr const char* kUsage =
    "usage: sauria [--headless] [--window WxH] [--fullscreen] [--data-dir DIR] [--content DIR]\n"
    "              [--seed N] [--frame-time S] [--script FILE] [--seconds S] [--dump FILE]\n"
    "              [--autoplay [LEVEL|DayHunt|NightHunt]] [--autoplay-for S]\n"
    "       sauria --help | --version\n"
    "\n"
    "  --headless       run without a window\n"
    "  --window WxH     size of the window in pixels (default 1280x720)\n"
    "  --fullscreen     start in full screen (F11 switches)\n"
    "  --data-dir DIR   keep preferences and saves in DIR (default $XDG_DATA_HOME/sauria)\n"
    "  --content DIR    read scenes and content files from DIR\n"
    "  --seed N         seed of the random generator (default 1)\n"
    "  --frame-time S   real seconds per frame (default 1/60)\n"
    "  --script FILE    run the commands of FILE, then stop\n"
    "  --seconds S      stop after S seconds of real time (default: 60 headless, none in a window)\n"
    "  --dump FILE      write the state dump to FILE at the end\n"
    "  --autoplay [L]   the bot plays level L (a build index or a scene name), or every story\n"
    "                   level in order and both hunts, and prints how it went\n"
    "  --autoplay-for S the same, again and again until S seconds of wall-clock time have passed\n";

struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool secondsGiven = false;
    std::string dataDir, contentDir = SAURIA_CONTENT_DIR, script, dump;
    bool autoplay = false;
    std::string autoplayWhat;
    double autoplayFor = 0;
    unsigned seed = 1;
    double frameTime = 1.0 / 60.0;
    double seconds = 60;
};

bool ParseNumber(const char* text, double& out) {
    auto end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// "WxH", each from 64 to 16384 pixels.
bool ParseSize(const char* text, int& w, int& h) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string first(text, x);
    double dw = 0, dh = 0;
    if (!ParseNumber(first.c_str(), dw) || !ParseNumber(x + 1, dh)) return false;
    if (dw != std::floor(dw) || dh != std::floor(dh) || dw < 64 || dh < 64 || dw > 16384 || dh > 16384) return false;
    w = int(dw);
    h = int(dh);
    return true;
}

// 0: go on; otherwise the exit status.
int ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--help" || a == "-h") { std::fputs(kUsage, stdout); return -1; }
        if (a == "--version") { std::printf("sauria %s\n", SAURIA_VERSION); return -1; }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--fullscreen") { o.fullscreen = true; continue; }
        if (a == "--autoplay") {
            o.autoplay = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') o.autoplayWhat = argv[++i];
            continue;
        }
        const char* v = value();
        if (!v) { std::fprintf(stderr, "sauria: %s needs a value\n%s", a.c_str(), kUsage); return 2; }
        double d = 0;
        if (a == "--data-dir") o.dataDir = v;
        else if (a == "--content") o.contentDir = v;
        else if (a == "--script") o.script = v;
        else if (a == "--dump") o.dump = v;
        else if (a == "--seed" && ParseNumber(v, d) && d >= 0 && d <= 4294967295.0 && d == std::floor(d)) o.seed = unsigned(d);
        else if (a == "--frame-time" && ParseNumber(v, d) && d > 0 && d <= 1) o.frameTime = d;
        else if (a == "--seconds" && ParseNumber(v, d) && d >= 0) { o.seconds = d; o.secondsGiven = true; }
        else if (a == "--window" && ParseSize(v, o.width, o.height)) {}
        else if (a == "--autoplay-for" && ParseNumber(v, d) && d >= 0) { o.autoplay = true; o.autoplayFor = d; }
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

    engine::RegisterEngineComponents();
    game::RegisterGame();
    engine::Statics::Get().ResetAll();

    std::filesystem::path dataDir = opt.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(opt.dataDir);
    if (opt.autoplay && opt.dataDir.empty()) dataDir = game::bot::FreshDataFolder();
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

    // A window where one can be had; a scripted window steps as a headless run does.
    Display display;
    bool windowed = false;
    if (!opt.headless) {
        const bool scripted = !opt.script.empty() || opt.autoplay;
        Display::Settings ds{{opt.width, opt.height, opt.fullscreen, !scripted, "Sauria"}, opt.contentDir, scripted};
        windowed = display.Open(world, ds, error);
        if (!windowed) {
            std::fprintf(stderr, "sauria: %s; running headless\n", error.c_str());
            world.draw = nullptr;
        }
    }
    const double seconds = (windowed || opt.autoplay) && !opt.secondsGiven ? 1e300 : opt.seconds;
    auto frame = [&] {
        if (windowed) {
            if (!display.Frame(opt.script.empty() && !opt.autoplay ? 0 : opt.frameTime)) return false;
        } else {
            world.Frame(opt.frameTime);
        }
        return !world.QuitRequested() && world.RealTime() < seconds - 1e-9;
    };
    int status = 0;
    if (opt.autoplay) {
        status = game::bot::Autoplay(world, opt.autoplayWhat, frame, opt.autoplayFor);
    } else if (!opt.script.empty()) {
        engine::Script script;
        engine::Script::Host host{&world, opt.frameTime, frame, {}};
        if (windowed)
            host.screenshot = [&](const std::string& file, std::string& why) { return display.Screenshot(file, why); };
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
