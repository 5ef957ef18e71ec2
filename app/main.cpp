// sauria: the game. It opens a window; headless runs step the game frame by frame with a fixed
// frame time, from the splash scene, optionally driven by a script.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "Display.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/scene/Content.h"
#include "engine/scene/Dump.h"
#include "engine/input/Input.h"
#include "engine/scene/Script.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "game/Game.h"
#include "game/flow/Settings.h"

namespace {

constexpr const char* kUsage =
    "Usage: sauria [OPTION]...\n"
    "A first-person hunting game: walk outdoor levels and hunt dinosaurs.\n"
    "\n"
    "  --headless       run without a window\n"
    "  --window WxH     size of the window in pixels (default: the settings', 1280x720)\n"
    "  --fullscreen     start in full screen (F11 switches)\n"
    "  --data-dir DIR   keep preferences and saves in DIR (default $XDG_DATA_HOME/sauria)\n"
    "  --content DIR    read scenes and content files from DIR (default: the installed\n"
    "                   share/sauria/content, else the source tree's)\n"
    "  --seed N         seed of the random generator (default 1)\n"
    "  --frame-time S   real seconds per frame (default 1/60)\n"
    "  --script FILE    run the commands of FILE, then stop\n"
    "  --seconds S      stop after S seconds of real time (default: 60 headless, none in a window)\n"
    "  --dump FILE      write the state dump to FILE at the end\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "Report bugs to: " SAURIA_BUG_REPORT "\n";

constexpr const char* kTryHelp = "Try 'sauria --help' for more information.\n";

struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool secondsGiven = false, sizeGiven = false;
    std::string dataDir, contentDir, script, dump;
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
        if (a == "--version") {
            std::printf("sauria (Sauria) %s\nCopyright (C) 2026 the Sauria team.\n", SAURIA_VERSION);
            return -1;
        }
        if (a == "--headless") { o.headless = true; continue; }
        if (a == "--fullscreen") { o.fullscreen = true; continue; }
        static constexpr std::string_view kTakeValues[] = {"--data-dir", "--content", "--script", "--dump",
                                                           "--seed", "--frame-time", "--seconds", "--window"};
        if (std::find(std::begin(kTakeValues), std::end(kTakeValues), a) == std::end(kTakeValues)) {
            std::fprintf(stderr, "sauria: unrecognized option '%s'\n%s", a.c_str(), kTryHelp);
            return 2;
        }
        const char* v = value();
        if (!v) { std::fprintf(stderr, "sauria: %s needs a value\n%s", a.c_str(), kTryHelp); return 2; }
        double d = 0;
        if (a == "--data-dir") o.dataDir = v;
        else if (a == "--content") o.contentDir = v;
        else if (a == "--script") o.script = v;
        else if (a == "--dump") o.dump = v;
        else if (a == "--seed" && ParseNumber(v, d) && d >= 0 && d <= 4294967295.0 && d == std::floor(d)) o.seed = unsigned(d);
        else if (a == "--frame-time" && ParseNumber(v, d) && d > 0 && d <= 1) o.frameTime = d;
        else if (a == "--seconds" && ParseNumber(v, d) && d >= 0) { o.seconds = d; o.secondsGiven = true; }
        else if (a == "--window" && ParseSize(v, o.width, o.height)) o.sizeGiven = true;
        else {
            std::fprintf(stderr, "sauria: bad option %s %s\n%s", a.c_str(), v, kTryHelp);
            return 2;
        }
    }
    return 0;
}

// An installed game's content is ../share/sauria/content from its executable (as the install
// dirs were configured); a built one's is the source tree's.
std::string DefaultContentDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    if (!ec) {
        auto installed = exe.parent_path() / SAURIA_INSTALLED_CONTENT;
        if (std::filesystem::exists(installed / "build.json", ec)) return installed.lexically_normal().string();
    }
    return SAURIA_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (int status = ParseArgs(argc, argv, opt)) return status < 0 ? 0 : status;
    if (opt.contentDir.empty()) opt.contentDir = DefaultContentDir(argv[0]);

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
    world.GetInput().GetBindings().Load(prefs);  // the player's own bindings over the file's
    world.SetDataFolder(dataDir.string());
    game::Settings& settings = game::Settings::Of(world);  // read and applied: sound, look, view
    if (!world.LoadSceneNow(content.BuildList().front(), &error)) {
        std::fprintf(stderr, "sauria: %s\n", error.c_str());
        return 1;
    }

    // A window where one can be had; a scripted window steps as a headless run does.
    Display display;
    bool windowed = false;
    if (!opt.headless) {
        // The command line wins over the settings; a script's window is only what it says.
        const bool scripted = !opt.script.empty();
        const game::WindowChoice size = settings.WindowSize();
        Display::Settings ds{{opt.sizeGiven || scripted ? opt.width : size.width,
                              opt.sizeGiven || scripted ? opt.height : size.height,
                              opt.fullscreen || (!scripted && settings.Get(game::Setting::Fullscreen) != 0),
                              !scripted && settings.Get(game::Setting::VSync) != 0, "Sauria"},
                             opt.contentDir, scripted};
        windowed = display.Open(world, ds, error);
        if (windowed && !scripted) settings.SetDisplay(&display);
        if (!windowed) {
            std::fprintf(stderr, "sauria: %s; running headless\n", error.c_str());
            world.draw = nullptr;
        }
    }
    const double seconds = windowed && !opt.secondsGiven ? 1e300 : opt.seconds;
    auto frame = [&] {
        if (windowed) {
            if (!display.Frame(opt.script.empty() ? 0 : opt.frameTime)) return false;
        } else {
            world.Frame(opt.frameTime);
        }
        return !world.QuitRequested() && world.RealTime() < seconds - 1e-9;
    };
    int status = 0;
    if (!opt.script.empty()) {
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
